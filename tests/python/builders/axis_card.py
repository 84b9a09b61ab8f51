"""Axis Bank credit card statement (.xlsx): label cells holding a label line and a value line,
the holder's block in one row, and a transaction table headed Date ... Debit/Credit."""
from builders.card_sheets import xlsx_bytes

FILE_NAME = "cc_statement_2024-03-15.xlsx"


def header_rows(due_date="25 Mar '24"):
    return [
        ["Axis Bank Credit Card Statement"],
        ["Selected Statement Month\nMarch 2024"],
        ["ASHA RAO\nFLAT 4,  SUNRISE APARTMENTS\nMG ROAD , PUNE 411001", None,
         "My Zone Credit Card\r\nVisa Signature\r\nCredit Card Number: 4315XXXXXXXX7788"],
        [],
        ["Payment Summary"],
        ["Total Payment Due\n\u20b9 3,450.00 Dr", "Minimum Payment Due\n\u20b9 180.00 Dr",
         f"Payment Due Date\n{due_date}", "Credit Limit\n\u20b9 1,50,000.00"],
        ["Opening Balance\n\u20b9 2,000.00 Dr", "Payments/Credits\n\u20b9 2,000.00 Cr",
         "Available Credit Limit\n\u20b9 1,46,550.00"],
        [],
    ]


def transaction_rows():
    return [
        ["Date", "Transaction Details", "Merchant Category", "Amount (Rs.)", "Debit/Credit"],
        ["12 Feb '24", "AMAZON PAY INDIA", "SHOPPING", "\u20b9 1,450.00", "Debit"],
        ["07 Feb '24", "UPI PAYMENT RECEIVED", None, "\u20b9 2,000.00", "Credit"],
        ["01 Mar '24", "SWIGGY BANGALORE", "FOOD", "\u20b9 2,000.00", "Debit"],
        [],
        ["** End of Statement **"],
        ["15 Mar '24", "NOT READ", None, "\u20b9 99.00", "Debit"],
    ]


def statement_rows():
    return header_rows() + transaction_rows()


def build(rows=None):
    return xlsx_bytes(statement_rows() if rows is None else rows, "Statement")
