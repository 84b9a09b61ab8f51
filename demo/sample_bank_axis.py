"""A generated Axis Bank account statement; its date comes from the file name."""
from builders import axis_bank


def samples():
    statement = axis_bank.AxisStatement(transactions=axis_bank.sample_transactions())
    return [{"title": "Axis Bank account statement (generated .xls)", "data": axis_bank.build(statement),
             "kwargs": {"filename": "Axis Bank Statement 01-07-2024.xls"}}]
