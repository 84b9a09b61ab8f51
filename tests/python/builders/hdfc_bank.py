"""HDFC Bank account statements as net banking exports them (legacy Excel).

The sheet is seven columns wide: twenty rows of header (bank line, the holder's name in row 5
with the postal address below it, "JOINT HOLDERS" and "Nomination", account fields written as
"Label : value" in the right half), the table heading between rows of asterisks, the
transactions (dates and references as text, amounts as numbers) broken into pages by
"**Continue**" and a repeated heading, then the "STATEMENT SUMMARY" block, whose figures the
bank writes as text with thousands separators, and the "Generated On:" footer.

The "Delimited" text download (`build_delimited`) is the table alone: one heading line and one
line per transaction, every field padded with spaces to its column's width and separated by
commas, no header block and no summary.
"""
from dataclasses import dataclass, field
from decimal import Decimal

from builders.bank_workbooks import write_xls


@dataclass
class Txn:
    date: str          # "01/04/24"
    narration: str
    reference: str     # cheque or reference number, "" for none
    value_date: str    # "" for none
    withdrawal: object  # Decimal, None for an empty cell, or a str written as text
    deposit: object
    balance: object


HEADING = ["Date", "Narration", "Chq./Ref.No.", "Value Dt", "Withdrawal Amt.", "Deposit Amt.", "Closing Balance"]
STARS = "*" * 20


@dataclass
class Statement:
    transactions: list
    holder: str = "MR  ASHA   RAO"
    address: list = field(default_factory=lambda: ["12 LAKE VIEW ROAD", "KORAMANGALA", "BANGALORE 560034"])
    nomination: str = "Registered"
    branch: str = "MG ROAD"
    od_limit: str = "0.00"
    currency: str = "INR"
    cust_id: str = "12345678"
    account_no: str = "50100123456789"
    product: str = "SAVINGS MAX"
    open_date: str = "12/06/2015"
    ifsc: str = "HDFC0000123"
    micr: str = "560240012"
    period: tuple = ("01/04/2024", "30/04/2024")
    page_size: int = 25           # transactions per printed page
    summary: object = "computed"  # "computed", None (no block), or a list of summary-row cells
    generated_on: str = "02-May-2024 10:15:30"
    extra_rows: list = field(default_factory=list)  # (row index, cells) written over the layout


def _number(value):
    return None if value is None or value == "" else value


def _opening(txns):
    first = txns[0]
    if first.withdrawal:
        return _amount(first.balance) + _amount(first.withdrawal)
    return _amount(first.balance) - _amount(first.deposit)


def _money(value):
    return f"{Decimal(value):,.2f}"


def _amount(value):
    """An amount cell's value, whether written as a number or as text with separators."""
    return Decimal(str(value).replace(",", "")) if value not in (None, "") else None


def computed_summary(txns):
    """The summary as the bank totals its columns: a reversal printed as a negative amount nets
    its own column down."""
    debits = [_amount(t.withdrawal) for t in txns if t.withdrawal]
    credits = [_amount(t.deposit) for t in txns if not t.withdrawal and t.deposit]
    opening = _opening(txns) if txns else Decimal("0")
    closing = _amount(txns[-1].balance) if txns else opening
    return [_money(opening), None, str(len(debits)), str(len(credits)),
            _money(sum(debits, Decimal(0))), _money(sum(credits, Decimal(0))), _money(closing)]


def header_rows(s):
    rows = [[None] * 7 for _ in range(20)]
    rows[0][0], rows[0][4], rows[0][6] = "HDFC BANK Ltd.", "Page No .:  1", "Statement of accounts"
    rows[5][0], rows[5][4] = s.holder, f"Account Branch : {s.branch}"
    rows[6][4] = "Address     : 4 MG ROAD"
    rows[7][4] = "City         : BANGALORE 560001"
    for i, line in enumerate(s.address[:3]):
        rows[6 + i][0] = line
    rows[9][0], rows[9][4] = "JOINT HOLDERS :", "Phone no.    : 18002026161"
    rows[10][0], rows[10][4] = f"Nomination : {s.nomination}", f"OD Limit : {s.od_limit}"
    rows[10][6] = f"Currency : {s.currency}"
    rows[11][4] = "Email        : "
    rows[12][4] = f"Cust ID      : {s.cust_id}"
    rows[13][4] = f"Account No : {s.account_no}   {s.product}"
    rows[14][4] = f"A/C Open Date : {s.open_date}"
    rows[15][4] = "Account Status : Regular"
    rows[16][4], rows[16][6] = f"RTGS/NEFT IFSC : {s.ifsc}", f"MICR : {s.micr}"
    rows[17][4] = "Branch Code : 123      Product Code : 100"
    rows[18][0] = f"Statement From : {s.period[0]}   To : {s.period[1]}"
    return rows


def table_rows(s):
    rows = [[STARS] * 7, HEADING, [STARS] * 7]
    for i, t in enumerate(s.transactions):
        if i and i % s.page_size == 0:
            rows += [["**Continue**"] + [None] * 6, [STARS] * 7, HEADING, [STARS] * 7]
        rows.append([t.date, t.narration, t.reference or None, t.value_date or None,
                     _number(t.withdrawal), _number(t.deposit), _number(t.balance)])
    rows.append([STARS] * 7)
    return rows


def footer_rows(s):
    rows = [[None] * 7]
    if s.summary is not None:
        figures = computed_summary(s.transactions) if s.summary == "computed" else s.summary
        rows += [["STATEMENT SUMMARY  :-"] + [None] * 6,
                 ["Opening Balance", None, "Dr Count", "Cr Count", "Debits", "Credits", "Closing Bal"],
                 figures, [None] * 7]
    rows.append(["Generated On:", s.generated_on, "Generated By:", "NETBANKING", "Requesting Branch Code:", "NET",
                 None])
    rows.append(["This is a computer generated statement and does not require signature."] + [None] * 6)
    return rows


def build_rows(s):
    rows = header_rows(s) + table_rows(s) + footer_rows(s)
    for index, cells in s.extra_rows:
        rows[index] = cells
    return rows


def build(statement):
    return write_xls(build_rows(statement))


def sample_transactions():
    """One month of a salaried account, two pages long at page_size 4."""
    D = Decimal
    return [
        Txn("01/04/24", "UPI-SWIGGY-SWIGGY@ICICI-ICIC0DC0099-409112345678-PAYMENT", "0000409112345678", "01/04/24",
            D("412.50"), None, D("48587.50")),
        Txn("02/04/24", "NEFT CR-ICIC0000001-ACME SOFTWARE PVT LTD-APR SALARY", "ICICN52024040200012345", "02/04/24",
            None, D("85000.00"), D("133587.50")),
        Txn("03/04/24", "POS 416021XXXXXX1234 BIGBASKET", "0000000000000000", "03/04/24", D("2310.00"), None,
            D("131277.50")),
        Txn("05/04/24", "NWD-416021XXXXXX1234-ATM WDL MG ROAD", "0000409500001111", "05/04/24", D("10000.00"), None,
            D("121277.50")),
        Txn("10/04/24", "IB BILLPAY DR-HDFCCCPAY-416021XXXXXX1234", "", "10/04/24", D("23456.78"), None,
            D("97820.72")),
        Txn("15/04/24", "IMPS-410512345678-RAHUL K-HDFC-XXXXXXX1234-RENT", "0000410512345678", "15/04/24",
            D("25000.00"), None, D("72820.72")),
        Txn("30/04/24", "CREDIT INTEREST CAPITALISED", "", "", None, D("312.00"), D("73132.72")),
    ]


# The delimited download's columns: heading and width, in its own order.
DELIMITED = [("  Date", 10), ("Narration", 60), ("Value Dat", 9), ("Debit Amount", 19), ("Credit Amount", 19),
             ("Chq/Ref Number", 17), ("Closing Balance", 16)]


def build_delimited(transactions):
    """The "Delimited" text download of the transactions."""
    def line(fields):
        return ",".join(text.ljust(width) for text, (_, width) in zip(fields, DELIMITED))

    def money(value):
        return f"{_amount(value) or Decimal(0):.2f}".rjust(14)

    lines = ["", line([heading for heading, _ in DELIMITED])]
    for t in transactions:
        lines.append(line([f"  {t.date}", t.narration, t.value_date, money(t.withdrawal), money(t.deposit),
                           t.reference, money(t.balance)]))
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def large(count):
    """A statement of `count` UPI withdrawals spread over a year, for measuring growth."""
    balance = Decimal("900000000.00")
    txns = []
    for i in range(count):
        day = f"{1 + i % 28:02d}/{1 + (i * 12 // count) % 12:02d}/24"
        amount = Decimal(100 + (i * 37) % 5000) + Decimal("0.25")
        balance -= amount
        txns.append(Txn(day, "UPI-SWIGGY-SWIGGY@ICICI-ICIC0DC0099-409112345678-PAYMENT", f"{i:016d}", day,
                        amount, None, balance))
    return build(Statement(txns))
