"""Axis Bank account statements, written the way its internet banking exports them.

The download is a workbook eight columns wide whose header cells hold label and value together
("Customer ID :- 987654321"): the holder's name and joint holder, four address lines, the
customer, branch-code, nominee and contact labels, then the "Statement of Account No" line
with the account number and period, and the table headed "SRL NO | Tran Date | CHQNO |
PARTICULARS | DR | CR | BAL | SOL" opened by an OPENING BALANCE row and closed by the
TRANSACTION TOTAL and CLOSING BALANCE rows. After the table come the legend and the branch
address. Amounts are text with thousands separators; dates are text "dd-mm-yyyy".
"""
import io
from dataclasses import dataclass, field
from decimal import Decimal
from typing import Optional

HEADINGS = ["SRL NO", "Tran Date", "CHQNO", "PARTICULARS", "DR", "CR", "BAL", "SOL"]
LEGEND = [
    "Legend :",
    "ICONN - Transaction trough Internet Banking",
    "VMT-ICON - Visa Money Transfer through Internet Banking",
    "AUTOSWEEP - Transfer to linked fixed deposit",
    "REV SWEEP - Interest on linked fixed deposit",
    "CLG - Cheque Clearing Transaction",
    "NEFT - NEFT Transaction",
]


@dataclass
class AxisTxn:
    date: str  # "dd-mm-yyyy" as printed
    particulars: str
    debit: str = ""  # texts as printed, "" for an empty cell
    credit: str = ""
    balance: str = ""
    cheque: str = ""
    sol: str = "248"


@dataclass
class AxisStatement:
    transactions: list = field(default_factory=list)  # in the bank's (oldest first) order
    name: str = "PRIYA NAIR"
    joint_holder: str = "-"
    address_lines: tuple = ("FLAT 4B, LAKE VIEW APARTMENTS", "100 FEET ROAD, INDIRANAGAR", "BENGALURU",
                            "KARNATAKA-INDIA-560038")
    customer_id: str = "987654321"
    ifsc: str = "UTIB0000009"
    micr: str = "560211002"
    nominee: str = "Y"
    mobile: str = "98XXXXXX10"
    email: str = "PR*******@GMAIL.COM"
    pan: str = "ABCDE1234F"
    account_line: Optional[str] = (
        "Statement of Account No - 912010012345678 for the period (From : 01-04-2024 To : 30-06-2024)")
    opening: Optional[str] = None  # OPENING BALANCE row's balance; defaults to the first row's opening
    closing_blocks: tuple = ("legend", "branch")  # what follows the table, in order
    branch_address: str = "BRANCH ADDRESS - MG ROAD, NO 41, BENGALURU, KARNATAKA 560001"
    width: int = 8  # 7 leaves out the SOL column
    extra_rows: list = field(default_factory=list)  # rows written after the closing blocks


def inr(value):
    return f"{Decimal(value):,.2f}"


def _opening(s):
    if s.opening is not None:
        return s.opening
    if not s.transactions:
        return "0.00"
    t = s.transactions[0]
    amount, balance = _amount(t.credit or t.debit), _amount(t.balance)
    return inr(balance - amount if t.credit else balance + amount)


def rows(s):
    """The sheet as a list of rows of cell texts (None for an empty cell)."""
    w = s.width
    out = [[f"Name :- {s.name}"], [f"Joint Holder :- {s.joint_holder}"]]
    # The address keeps its four rows; missing lines are left blank.
    out += [[line] for line in s.address_lines] + [[]] * (4 - len(s.address_lines))
    out += [[f"Customer ID :- {s.customer_id}"], ["Scheme :- EASY ACCESS SAVINGS ACCOUNT"], ["Currency :- INR"],
            [f"IFSC Code :- {s.ifsc}"], [f"MICR Code :- {s.micr}"], [f"Nominee Registered :- {s.nominee}"],
            [f"Registered Mobile No :- {s.mobile}"], [f"Registered Email ID :- {s.email}"],
            ["CKYC NUMBER :- XXXXXXXXXX1234"], [f"PAN :- {s.pan}"], []]
    if s.account_line is not None:
        out.append([s.account_line])
    out.append([])
    out.append(HEADINGS[:w])
    out.append(["OPENING BALANCE", None, None, None, None, None, _opening(s)])
    for i, t in enumerate(s.transactions):
        out.append([str(i + 1), t.date, t.cheque, t.particulars, t.debit, t.credit, t.balance, t.sol][:w])
    debits = sum(_amount(t.debit) for t in s.transactions)
    credits = sum(_amount(t.credit) for t in s.transactions)
    out.append(["TRANSACTION TOTAL", None, None, None, inr(debits), inr(credits), None])
    closing = s.transactions[-1].balance if s.transactions else _opening(s)
    out.append(["CLOSING BALANCE", None, None, None, None, None, closing])
    out.append([])
    for block in s.closing_blocks:
        out += [[line] for line in LEGEND] if block == "legend" else [[s.branch_address]]
        out.append([])
    out += s.extra_rows
    # Every row spans the sheet's width, so the used range is `width` columns wide.
    return [row + [None] * (w - len(row)) for row in out]


def _amount(text):
    try:
        return Decimal(text.replace(",", ""))
    except ArithmeticError:
        return Decimal(0)


def build(statement, kind="xls"):
    """The statement as workbook bytes: "xls" (legacy Excel) or "xlsx"."""
    return write(rows(statement), kind)


def write(grid, kind="xls"):
    """A grid of cell texts (None for empty) as workbook bytes."""
    out = io.BytesIO()
    if kind == "xls":
        import xlwt

        book = xlwt.Workbook(encoding="utf-8")
        sheet = book.add_sheet("Sheet1")
        for r, row in enumerate(grid):
            for c, value in enumerate(row):
                if value not in (None, ""):
                    sheet.write(r, c, value)
        book.save(out)
    else:
        import openpyxl

        book = openpyxl.Workbook()
        sheet = book.active
        for row in grid:
            sheet.append(row)
        book.save(out)
    return out.getvalue()


def sample_transactions():
    """A quarter's transactions with balances that follow from an opening balance of 25,000.00."""
    return [
        AxisTxn("01-04-2024", "UPI/P2M/409112345678/SWIGGY/Payment", debit=inr("456.00"), balance=inr("24544.00")),
        AxisTxn("05-04-2024", "NEFT/N096241234567/ACME TECHNOLOGIES PVT LTD/SALARY", credit=inr("85000.00"),
                balance=inr("109544.00")),
        AxisTxn("12-05-2024", "ATM-CASH/AXIS BANK/MG ROAD", debit=inr("10000.00"), balance=inr("99544.00")),
        AxisTxn("20-06-2024", "CLG/LIC OF INDIA/PREMIUM", debit=inr("12345.50"), cheque="000123",
                balance=inr("87198.50")),
    ]
