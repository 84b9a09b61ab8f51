"""A generated ICICI Bank detailed statement whose 03/04 day is printed out of booking order."""
from builders import icici_bank


def samples():
    statement = icici_bank.Statement(icici_bank.sample_transactions())
    return [{"title": "ICICI Bank detailed statement (generated .xls), ReBIT schema", "data": icici_bank.build(statement),
             "kwargs": {"filename": "OpTransactionHistory03-05-2024.xls", "schema": "rebit"}}]
