"""State Bank of India account statements as internet banking prints them to PDF: a title, a
two-column header (name and address on the left, "Label : value" fields on the right), a
transaction table whose descriptions wrap in the description column, a summary line with CR/DR
balances after the last page's transactions, and a "Page no." footer on every page; locked
with a password when asked.

Positions below are measured down from the top of an A4 page, as the reader sees them."""
import dataclasses
import io
from typing import List, Optional, Sequence, Tuple

import pikepdf
from reportlab.pdfgen import canvas

WIDTH, HEIGHT = 595, 842
FONT, SIZE = "Helvetica", 8

LEFT_X, RIGHT_X = 40, 320      # the header's two columns
HEADER_TOP, HEADER_STEP = 70, 12
RIGHT_OFFSET = 6               # right-column fields sit between left-column baselines
DATE_X, VALUE_DATE_X, DESC_X, REF_X = 30, 78, 130, 290
DEBIT_RIGHT, CREDIT_RIGHT, BALANCE_RIGHT = 420, 490, 565
WRAP_STEP = 10                 # a wrapped description line sits this far below the one above
FOOTER_Y = 820
TABLE_BOTTOM = 790             # no transaction line below this


@dataclasses.dataclass
class Txn:
    date: str
    description: Sequence[str]  # as printed: the first piece on the main line, the rest wrapped
    debit: str = "-"
    credit: str = "-"
    balance: str = ""
    value_date: Optional[str] = None
    ref: str = "-"


DEFAULT_FIELDS = (
    ("Account Number", "00000012345678901 (SAVING)"),
    ("Account Name", "ASHA RAO"),
    ("Branch Name", "MG ROAD BENGALURU"),
    ("Product", "SAVINGS BANK-GENERAL"),
    ("IFSC Code", "SBIN0001234"),
    ("MICR Code", "560002001"),
    ("CIF Number", "12345678901"),
    ("Currency", "INR"),
    ("Nominee Name", "R RAO"),
    ("Account open Date", "15/06/2015"),
)

SUMMARY = ("49,000.00CR", "4", "3", "37,722.50", "90,312.00", "1,01,589.50CR")
SUMMARY_CAPTIONS = ("Brought Forward", "Debit Count", "Credit Count", "Total Debits", "Total Credits",
                    "Closing Balance")


@dataclasses.dataclass
class Statement:
    transactions: List[Txn]
    title: Optional[str] = "STATE BANK OF INDIA"
    holder: str = "Mr. ASHA RAO"
    address: Sequence[str] = ("12, MG ROAD", "INDIRANAGAR", "BENGALURU 560038")
    fields: Sequence[Tuple[str, str]] = DEFAULT_FIELDS
    statement_date: Optional[str] = "02-05-2024"
    clear_balance: str = "1,01,589.50CR"
    period: Optional[Tuple[str, str]] = ("01-04-2024", "30-04-2024")
    summary: Optional[Sequence[str]] = SUMMARY
    per_page: int = 4
    gap: float = 14  # from a transaction's last line to the next main line
    column_headings: bool = True


def sample_transactions():
    """Seven transactions from 49,000.00 to 1,01,589.50: four debits of 37,722.50 and three
    credits of 90,312.00."""
    return [
        Txn("01/04/2024", ["TRANSFER TO UPI/DR/412345678901/", "Groceries/YESB/rahul@okaxis/", "UPI"],
            debit="412.50", balance="48,587.50"),
        Txn("02/04/2024", ["BY TRANSFER-NEFT*ICIC0000104*", "CMS1234567*ACME SOFTWARE", "PVT LTD"],
            credit="85,000.00", balance="1,33,587.50"),
        Txn("03/04/2024", ["ATM WDL ATM CASH 4160", "MG ROAD BENGALURU"], value_date="04/04/2024",
            debit="10,000.00", balance="1,23,587.50"),
        Txn("05/04/2024", ["CHQ TRANSFER-PAID TO", "RAVI KUMAR"], ref="000123", debit="25,000.00",
            balance="98,587.50"),
        Txn("10/04/2024", ["TO TRANSFER-IMPS/410512345678/", "Rent April"], debit="2,310.00", balance="96,277.50"),
        Txn("15/04/2024", ["CASH DEPOSIT SELF"], credit="5,000.00", balance="1,01,277.50"),
        Txn("30/04/2024", ["CREDIT INTEREST"], credit="312.00", balance="1,01,589.50"),
    ]


class _Pages:
    """A canvas that draws at top-down positions and knows its page number."""

    def __init__(self):
        self.out = io.BytesIO()
        self.canvas = canvas.Canvas(self.out, pagesize=(WIDTH, HEIGHT), invariant=1)
        self.number = 1
        self.canvas.setFont(FONT, SIZE)

    def text(self, x, y, text, right=False):
        draw = self.canvas.drawRightString if right else self.canvas.drawString
        draw(x, HEIGHT - y, text)

    def next_page(self):
        self.text(WIDTH / 2 - 20, FOOTER_Y, f"Page no. {self.number}")
        self.canvas.showPage()
        self.canvas.setFont(FONT, SIZE)
        self.number += 1

    def finish(self):
        self.text(WIDTH / 2 - 20, FOOTER_Y, f"Page no. {self.number}")
        self.canvas.save()
        return self.out.getvalue()


def _header(pages, statement):
    """The title and both header columns; returns where the table may start."""
    if statement.title:
        pages.canvas.setFont("Helvetica-Bold", 12)
        pages.text(WIDTH / 2 - 70, 40, statement.title)
        pages.canvas.setFont(FONT, SIZE)
    left = [statement.holder, *statement.address]
    if statement.statement_date:
        left.append(f"Date of Statement : {statement.statement_date}")
    left.append(f"Clear Balance : {statement.clear_balance}")
    for i, line in enumerate(left):
        pages.text(LEFT_X, HEADER_TOP + i * HEADER_STEP, line)
    for i, (label, value) in enumerate(statement.fields):
        pages.text(RIGHT_X, HEADER_TOP + RIGHT_OFFSET + i * HEADER_STEP, f"{label} : {value}")
    bottom = HEADER_TOP + max(len(left), len(statement.fields)) * HEADER_STEP + 14
    if statement.period:
        pages.text(LEFT_X, bottom, f"Statement From : {statement.period[0]} to {statement.period[1]}")
    return bottom + 20


def _column_headings(pages, top, drawn=True):
    """Captions on two lines with "Balance" alone between them; returns the first row's y."""
    if not drawn:
        return top + 26
    for x, caption in ((DATE_X, "Txn Date"), (VALUE_DATE_X, "Value"), (DESC_X, "Description"),
                       (REF_X, "Ref No./Cheque")):
        pages.text(x, top, caption)
    pages.text(DEBIT_RIGHT, top, "Debit", right=True)
    pages.text(CREDIT_RIGHT, top, "Credit", right=True)
    pages.text(BALANCE_RIGHT, top + 5, "Balance", right=True)
    pages.text(VALUE_DATE_X, top + 10, "Date")
    pages.text(REF_X, top + 10, "No.")
    return top + 26


def _transaction(pages, y, txn):
    """The main line and the wrapped description lines; returns the y of the last line."""
    pages.text(DATE_X, y, txn.date)
    pages.text(VALUE_DATE_X, y, txn.value_date or txn.date)
    pages.text(DESC_X, y, txn.description[0])
    pages.text(REF_X, y, txn.ref)
    pages.text(DEBIT_RIGHT, y, txn.debit, right=True)
    pages.text(CREDIT_RIGHT, y, txn.credit, right=True)
    pages.text(BALANCE_RIGHT, y, txn.balance, right=True)
    for i, piece in enumerate(txn.description[1:], start=1):
        pages.text(DESC_X, y + i * WRAP_STEP, piece)
    return y + (len(txn.description) - 1) * WRAP_STEP


def _summary(pages, y, figures):
    pages.text(LEFT_X, y, "Statement Summary")
    positions = (LEFT_X, 130, 190, 260, 340, 430)
    for x, caption, figure in zip(positions, SUMMARY_CAPTIONS, figures):
        pages.text(x, y + 12, caption)
        pages.text(x, y + 24, figure)


def build(statement: Statement, password: Optional[str] = None) -> bytes:
    """The statement as PDF bytes, locked with `password` when one is given."""
    pages = _Pages()
    y = _column_headings(pages, _header(pages, statement), statement.column_headings)
    on_page = 0
    for txn in statement.transactions:
        needed = (len(txn.description) - 1) * WRAP_STEP
        if on_page == statement.per_page or y + needed > TABLE_BOTTOM:
            pages.next_page()
            y = _column_headings(pages, 50, statement.column_headings)
            on_page = 0
        y = _transaction(pages, y, txn) + statement.gap
        on_page += 1
    if statement.summary:
        if y + 40 > TABLE_BOTTOM:
            pages.next_page()
            y = 50
        _summary(pages, y + 10, statement.summary)
    data = pages.finish()
    return lock(data, password) if password is not None else data


def lock(data: bytes, password: str) -> bytes:
    """The PDF encrypted with AES-128, opening with `password`."""
    out = io.BytesIO()
    with pikepdf.open(io.BytesIO(data)) as pdf:
        pdf.save(out, encryption=pikepdf.Encryption(user=password, owner=password + "-owner", R=4, aes=True))
    return out.getvalue()
