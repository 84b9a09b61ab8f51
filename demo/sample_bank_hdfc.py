"""A generated HDFC Bank account statement, two pages long, and the same transactions as the
bank's "Delimited" text download."""
from builders import hdfc_bank


def samples():
    statement = hdfc_bank.Statement(hdfc_bank.sample_transactions(), page_size=4)
    return [{"title": "HDFC Bank account statement (generated .xls)", "data": hdfc_bank.build(statement),
             "kwargs": {"filename": "Acct_Statement_XX6789_02052024.xls"}},
            {"title": "HDFC Bank account statement (generated Delimited text download), ReBIT schema",
             "data": hdfc_bank.build_delimited(hdfc_bank.sample_transactions()), "kwargs": {"schema": "rebit"}}]
