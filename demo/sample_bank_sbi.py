"""A generated State Bank of India account statement PDF, two pages long and password-locked."""
from builders import sbi_statement

PASSWORD = "12345010190"


def samples():
    statement = sbi_statement.Statement(sbi_statement.sample_transactions())
    return [{"title": f"State Bank of India account statement (generated PDF, password {PASSWORD})",
             "data": sbi_statement.build(statement, password=PASSWORD),
             "kwargs": {"password": PASSWORD, "filename": "AccountStatement_02052024_093015.pdf"}}]
