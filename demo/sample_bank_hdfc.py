"""A generated HDFC Bank account statement, two pages long."""
from builders import hdfc_bank


def samples():
    statement = hdfc_bank.Statement(hdfc_bank.sample_transactions(), page_size=4)
    return [{"title": "HDFC Bank account statement (generated .xls)", "data": hdfc_bank.build(statement),
             "kwargs": {"filename": "Acct_Statement_XX6789_02052024.xls"}}]
