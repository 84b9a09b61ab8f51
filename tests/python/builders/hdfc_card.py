"""HDFC Bank credit card statement (.xls): a stack of blocks, each opened by a heading in the
first cell of a row. Values sit two columns right of their labels."""
from builders.card_sheets import xls_bytes

FILE_NAME = "BilledStatements_4893_16-03-2024.xls"


def header_rows(statement_date="16/03/2024"):
    return [
        ["HDFC Bank Credit Cards GSTIN: 33AAACH2702H2Z6"],
        ["Name", None, "ASHA RAO"],
        ["Address", None, "FLAT 4, SUNRISE APARTMENTS"],
        ["Address", None, "MG ROAD, PUNE 411001"],
        ["Customer GSTN", None, None],
        ["Payment Due Date", None, "05/04/2024"],
        ["Statement Date", None, statement_date],
        ["Total Amount Due", None, "5,450.00"],
        ["Minimum Amount Due", None, "280.00"],
        ["Credit limit", None, "3,75,000.00"],
        ["Available Limit", None, "3,69,550.00"],
        ["Available Cash limit", None, "1,50,000.00"],
        [],
        ["Card No: 4893 77XX XXXX 1234", None, "Alternate Account Number: 0001234567890123"],
        [],
        ["Past Dues (If any)"],
        ["Overlimit", "3 Months", "2 Months", "1 Month", "Current Dues", "Minimum Amount Due"],
        ["0.00", "0.00", "0.00", "0.00", "280.00", "280.00"],
    ]


def summary_rows(opening="8,000.00", credits="8,000.00", debits="5,450.00", total="5,450.00"):
    return [
        [],
        ["Account Summary"],
        [None, "Opening Bal", "Payment/ Credits", "Purchases/ Debits", "Finance Charges", "Total Dues"],
        ["Rs.", opening, credits, debits, "0.00", total],
    ]


TXN_HEADING = ["Transaction type", "Primary / Addon Customer Name", "Date", "Description", "Rewards", "AMT",
               "Debit / Credit"]


def transaction_rows():
    return [
        [],
        TXN_HEADING,
        ["Domestic", "ASHA RAO", "05/03/2024 / 14:20", "SWIGGY BANGALORE", "12", "1,250.00", None],
        ["Domestic", "RAVI RAO [ADDON]", "07/03/2024", "AMAZON PAY INDIA", "+ 40", "4,000.00", None],
        ["Domestic", "ASHA RAO", "29/02/2024 / 09:05", "NETBANKING PAYMENT RECEIVED", None, "-8,000.00", "Cr"],
        ["International", None, "12/03/2024 / 22:10", "NETFLIX.COM", "- 5", "200.00", None],
    ]


def reward_rows(points=("1,200", "202", "0", "0", "1,402")):
    return [
        [],
        ["Reward Points Summary"],
        ["Opening Balance", "Earned", "Redeemed", "Adjusted/Lapsed", "Closing Balance"],
        list(points),
        [],
        ["Rewards Program Points Summary"],
        ["Programs", "Points"],
        ["Dining", "100"],
        ["Travel", "50"],
        ["Total", "150"],
        [],
        ["GST Summary"],
        ["IGST", "0.00", "CGST", "0.00"],
    ]


def statement_rows():
    return header_rows() + summary_rows() + transaction_rows() + reward_rows()


def build(rows=None):
    return xls_bytes(statement_rows() if rows is None else rows, "Statement")
