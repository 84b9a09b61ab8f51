"""An Interactive Brokers activity statement, generated on the spot."""
from builders.ibkr import activity_statement


def samples():
    return [
        {"title": "Interactive Brokers activity statement (CSV), ReBIT schema",
         "data": activity_statement(), "kwargs": {"filename": "U7654321_2024.csv", "schema": "rebit"}},
    ]
