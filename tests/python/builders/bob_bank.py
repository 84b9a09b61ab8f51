"""Bank of Baroda account statements, written the way its internet banking exports them.

The download ("OpTransactionHistoryUX....xls") is a legacy Excel sheet 26 columns wide built
from merged cells: the holder's name cell in the first row, the address (over several lines,
in one cell) in the second, label rows whose values sit a fixed number of columns to the
right ("Customer Id:" ... "Account No:" ...), the statement date and period, the download time
as a spreadsheet date number, the holder's name again, then the "TRAN DATE" table listing
transactions newest first with "Page" footers between pages and a closing
"This is computer-generated" line. Amounts are text with thousands separators; balances carry
a "Cr" suffix.

The same statement also downloads as CSV: the cells of the sheet, one field per cell, a merged
range as its first field and empty ones (`build_csv`). Newer exports lay the table out over
fifteen columns with a cheque number column (`table="export"`).
"""
import csv
import datetime
import io
from dataclasses import dataclass, field
from decimal import Decimal
from typing import Optional

WIDTH = 26


@dataclass
class BobTxn:
    date: str  # the TRAN DATE cell as printed: "31/03/2024" or "31/03/2024 10:15:22"
    narration: str
    debit: str = ""  # texts as printed, "" for an empty cell
    credit: str = ""
    balance: str = ""
    value_date: Optional[str] = None  # defaults to the date part of `date`
    cheque: str = ""  # printed only by the fifteen-column table


@dataclass
class BobStatement:
    transactions: list = field(default_factory=list)  # newest first, as the bank prints them
    holder_name_cell: Optional[str] = "Account Holder Name: RAVI KUMAR SHARMA"
    address: Optional[str] = "12, RACE COURSE ROAD\nNEAR  GOTRI LAKE\nVADODARA , GUJARAT 390007"
    title: bool = True  # the bank-name and "Statement of transactions in" rows
    product: str = "SAVINGS BANK GENERAL"
    customer_id: str = "123456789"
    account_no: str = "27850100012345"
    branch: str = "ALKAPURI, VADODARA"
    micr: str = "390012002"
    ifsc: str = "BARB0ALKAPU"
    nomination: str = "Yes"
    as_on: Optional[str] = "01/04/2024"
    period: Optional[tuple] = ("01/01/2024", "31/03/2024")
    generated_serial: Optional[float] = 45383.75  # 1 April 2024 18:00
    printed_name: Optional[str] = "RAVI KUMAR SHARMA"
    rows_per_page: int = 3
    table: str = "sheet"  # "sheet": the 26-column table; "export": the 15-column one


def inr(value, suffix=""):
    """An amount the way the bank prints it: thousands separators, two places, a suffix."""
    return f"{Decimal(value):,.2f}{suffix}"


# (first column, last column, heading) of each table column, in each layout.
TABLES = {
    "sheet": ((0, 1, "TRAN DATE"), (2, 4, "VALUE DATE"), (5, 10, "NARRATION"), (11, 16, "WITHDRAWAL (DR)"),
              (17, 23, "DEPOSIT (CR)"), (24, 25, "BALANCE (INR)")),
    "export": ((0, 1, "TRAN DATE"), (2, 3, "VALUE DATE"), (4, 6, "NARRATION"), (7, 7, "CHQ.NO."),
               (8, 11, "WITHDRAWAL(DR)"), (12, 13, " DEPOSIT(CR)"), (14, 14, "BALANCE(INR)")),
}


class _Cells:
    """The cells of a sheet as a CSV export writes them: a merged range's value in its first cell."""

    def __init__(self):
        self.cells = {}
        self.width = 0

    def write_merge(self, row, _last_row, first, last, value):
        self.cells[(row, first)] = value
        self.width = max(self.width, last + 1)

    def csv_bytes(self):
        height = max(r for r, _ in self.cells) + 1
        width = self.width
        rows = [[""] * width for _ in range(height)]
        for (r, c), value in self.cells.items():
            rows[r][c] = value
        out = io.StringIO()
        csv.writer(out, lineterminator="\r\n").writerows(rows)
        return out.getvalue().encode("utf-8")


def _merged(sheet, row, first, last, value, style=None):
    if style is None:
        sheet.write_merge(row, row, first, last, value)
    else:
        sheet.write_merge(row, row, first, last, value, style)


def _displayed(serial):
    """A spreadsheet date number as the sheet displays it."""
    return (datetime.datetime(1899, 12, 30) + datetime.timedelta(days=serial)).strftime("%d/%m/%Y %H:%M:%S")


def _header(sheet, s):
    import xlwt

    if s.holder_name_cell is not None:
        _merged(sheet, 0, 1, 12, s.holder_name_cell)
    _merged(sheet, 0, 13, WIDTH - 1, "Address")
    if s.address is not None:
        _merged(sheet, 1, 13, WIDTH - 1, s.address)
    if s.title:
        _merged(sheet, 2, 0, 12, "Bank of Baroda")
        _merged(sheet, 3, 0, 25, f"Statement of transactions in {s.product} {s.account_no}")
    _merged(sheet, 4, 0, 3, "Customer Id:")
    _merged(sheet, 4, 4, 9, s.customer_id)
    _merged(sheet, 4, 10, 15, "Account No:")
    _merged(sheet, 4, 16, 25, s.account_no)
    _merged(sheet, 5, 0, 3, "Branch Name:")
    _merged(sheet, 5, 4, 9, s.branch)
    _merged(sheet, 5, 10, 15, "MICR Code:")
    _merged(sheet, 5, 16, 25, s.micr)
    _merged(sheet, 6, 0, 3, "IFSC Code:")
    _merged(sheet, 6, 4, 9, s.ifsc)
    _merged(sheet, 6, 14, 19, "Nomination Registered:")
    _merged(sheet, 6, 20, 25, s.nomination)
    if s.as_on is not None:
        _merged(sheet, 7, 0, 9, f"Your Account Statement as on {s.as_on}")
    if s.period is not None:
        _merged(sheet, 7, 10, 25, f"Statement Period from {s.period[0]} to {s.period[1]}")
    if s.generated_serial is not None and isinstance(sheet, _Cells):
        _merged(sheet, 8, 0, 5, _displayed(s.generated_serial))
    elif s.generated_serial is not None:
        stamp = xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm:ss")
        _merged(sheet, 8, 0, 5, s.generated_serial, stamp)
    if s.printed_name is not None:
        _merged(sheet, 9, 0, 12, s.printed_name)


HEADING_ROW = 11


def _heading(sheet, row, table):
    for first, last, text in TABLES[table]:
        _merged(sheet, row, first, last, text)


def _transaction(sheet, row, t, table):
    value_date = t.value_date if t.value_date is not None else t.date.split(" ")[0]
    texts = {"TRAN DATE": t.date, "VALUE DATE": value_date, "NARRATION": t.narration, "CHQ.NO.": t.cheque,
             "WITHDRAWAL": t.debit, "DEPOSIT": t.credit, "BALANCE": t.balance}
    for first, last, heading in TABLES[table]:
        key = next(k for k in texts if heading.strip().startswith(k))
        if texts[key]:
            _merged(sheet, row, first, last, texts[key])


def build(statement):
    """The statement as .xls bytes."""
    import xlwt

    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("OpTransactionHistory")
    _lay_out(sheet, statement)
    out = io.BytesIO()
    book.save(out)
    return out.getvalue()


def build_csv(statement):
    """The statement as the CSV download: the same cells, one field each."""
    cells = _Cells()
    _lay_out(cells, statement)
    return cells.csv_bytes()


def _lay_out(sheet, statement):
    _header(sheet, statement)
    _heading(sheet, HEADING_ROW, statement.table)
    row = HEADING_ROW + 1
    pages = max(1, -(-len(statement.transactions) // max(1, statement.rows_per_page)))
    for i, t in enumerate(statement.transactions):
        _transaction(sheet, row, t, statement.table)
        row += 1
        if (i + 1) % statement.rows_per_page == 0 and i + 1 < len(statement.transactions):
            _merged(sheet, row, 0, 25, f"Page {(i + 1) // statement.rows_per_page} of {pages}")
            row += 1
    _merged(sheet, row + 1, 0, 25, "This is computer-generated statement and does not require signature.")
    _merged(sheet, row + 2, 0, 25, f"Page {pages} of {pages}")


def sample_transactions():
    """A quarter's transactions, newest first, with balances that follow."""
    return [
        BobTxn("28/03/2024 18:42:10", "UPI/408812345678/PAYTM/grocer@paytm", debit=inr("1250.50"),
               balance=inr("46249.50", "Cr")),
        BobTxn("15/03/2024", "NEFT-HDFCN52024031512345-ACME PAYROLL", credit=inr("42000", "Cr"),
               balance=inr("47500.00", "Cr")),
        BobTxn("02/03/2024", "CASH WITHDRAWAL SELF", debit=inr("5000"), balance=inr("5500.00", "Cr")),
        BobTxn("10/01/2024", "BY TRANSFER-INT PAID", credit=inr("500"), value_date="09/01/2024",
               balance=inr("10500.00", "Cr")),
    ]
