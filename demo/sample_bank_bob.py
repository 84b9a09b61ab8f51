"""A generated Bank of Baroda account statement, newest transaction first, over two pages."""
from builders import bob_bank


def samples():
    statement = bob_bank.BobStatement(transactions=bob_bank.sample_transactions())
    return [{"title": "Bank of Baroda account statement (generated .xls)", "data": bob_bank.build(statement),
             "kwargs": {"filename": "OpTransactionHistoryUX01-04-2024.xls"}}]
