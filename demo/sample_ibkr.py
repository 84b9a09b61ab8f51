"""An Interactive Brokers activity statement and a Transaction History report, generated on the spot."""
from builders.ibkr import activity_statement, transaction_history


def samples():
    return [
        {"title": "Interactive Brokers activity statement (CSV), ReBIT schema",
         "data": activity_statement(), "kwargs": {"filename": "U7654321_2024.csv", "schema": "rebit"}},
        {"title": "Interactive Brokers Transaction History report (CSV), ReBIT schema",
         "data": transaction_history(), "kwargs": {"schema": "rebit"}},
    ]
