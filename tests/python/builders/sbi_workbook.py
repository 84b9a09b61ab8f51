"""State Bank of India account statements as Excel saves the downloaded statement (legacy .xls,
one sheet named after the file's stem): a head of labels padded with spaces before their colon
in column A with their values in column B, the table oldest first, dates as numbers shown
d-mmm-yy, descriptions starting with spaces and ending in "--", the empty amount a single space,
and a footer line. The table-only copy is the same table from the first row, without the head."""
import dataclasses
import datetime
import io
from decimal import Decimal
from typing import List, Optional, Sequence, Tuple

SHEET_NAME = "1714557015123AbCdEfGhIjKlMnOp"  # the download time in milliseconds, then 16 letters
HEADINGS = ("Txn Date", "Value Date", "Description", "Ref No./Cheque No.", "        Debit", "Credit", "Balance")
FOOTER = "**This is a computer generated statement and does not require a signature"
DATE_FORMAT = "d-mmm-yy"


@dataclasses.dataclass
class Row:
    date: datetime.date
    description: str
    ref: str
    debit: Optional[Decimal]
    credit: Optional[Decimal]
    balance: Decimal
    value_date: Optional[datetime.date] = None


def sample_rows() -> List[Row]:
    """Five rows from 20,000.00 to 18,962.25: three debits of 6,037.75 and two credits of 5,000.00."""
    d = datetime.date
    return [
        Row(d(2024, 4, 2), "TO TRANSFER-UPI/DR/412345678901/MEERA K/SBIN/meera@oksbi/Lunch", "TRANSFER TO 4897691162091",
            Decimal("437.75"), None, Decimal("19562.25")),
        Row(d(2024, 4, 5), "BY TRANSFER-NEFT*HDFC0000123*N123456789*ACME LABS", "TRANSFER FROM 3199412345678",
            None, Decimal("4500.00"), Decimal("24062.25")),
        Row(d(2024, 4, 9), "ATM WDL-ATM CASH 4160 MG ROAD BENGALURU", "   ATM4160      ",
            Decimal("5000.00"), None, Decimal("19062.25"), value_date=d(2024, 4, 10)),
        Row(d(2024, 4, 18), "BY TRANSFER-INB IMPS/412312345678/REFUND", "TRANSFER FROM 4897691162091",
            None, Decimal("500.00"), Decimal("19562.25")),
        Row(d(2024, 4, 29), "TO TRANSFER-INB Rent April", "TRANSFER TO 4897691162092",
            Decimal("600.00"), None, Decimal("18962.25")),
    ]


ADDRESS = ("12, MG ROAD", "INDIRANAGAR", "BENGALURU", "KARNATAKA 560038")


@dataclasses.dataclass
class Head:
    holder: str = "Mr. ASHA RAO"
    address: Sequence[str] = ADDRESS
    date: datetime.date = datetime.date(2024, 5, 1)
    account_number: str = "_00000012345678901"
    description: str = "SAVINGS ACCOUNT-GENERAL"
    branch: str = "MG ROAD BENGALURU"
    cif: str = "_12345678901"
    ifsc: str = "_SBIN0001234"
    micr: str = "_560002001"
    nomination: str = "Yes "
    balance_on: Tuple[datetime.date, Decimal] = (datetime.date(2024, 4, 30), Decimal("18962.25"))
    start: datetime.date = datetime.date(2024, 4, 1)
    end: datetime.date = datetime.date(2024, 4, 30)


def _head_rows(head: Head):
    """(label, value) rows; a date value is written as a date number."""
    address = [("Address            :", head.address[0])] + [("                   ", line) for line in head.address[1:]]
    day, balance = head.balance_on
    return [
        ("Account Name       :", head.holder), *address, ("Date               :", head.date),
        ("Account Number     :", head.account_number), ("Account Description:", head.description),
        ("Branch             :", head.branch), ("Drawing Power      :", 0.0), ("Interest Rate(% p.a.):", 2.7),
        ("MOD Balance        :", 0.0), ("CIF No.            :", head.cif),
        ("IFS (Indian Financial System) Code         :", head.ifsc),
        ("MICR (Magnetic Ink Character Recognition) Code        :", head.micr),
        ("Nomination Registered    :", head.nomination),
        (f"Balance on {day.day} {day:%b %Y}              :", float(balance)),
        ("Start Date          :", head.start), ("End Date            :", head.end),
    ]


def _amount(value):
    return " " if value is None else float(value)


AMOUNT_COLUMNS = {"debit": 4, "credit": 5, "balance": 6}


def table_rows(rows: Sequence[Row], amount_texts=None):
    """The heading, the transactions, a blank row and the footer, as cell values; `amount_texts`
    puts a text in place of an amount: {(row index, "debit" | "credit" | "balance"): text}."""
    out = [list(HEADINGS)]
    for r in rows:
        out.append([r.date, r.value_date or r.date, f"   {r.description}--", r.ref, _amount(r.debit),
                    _amount(r.credit), float(r.balance)])
    for (index, column), text in (amount_texts or {}).items():
        out[1 + index][AMOUNT_COLUMNS[column]] = text
    return out + [[], [FOOTER]]


def build_xls(rows: Sequence[Row], head: Optional[Head] = Head(), sheet_name: str = SHEET_NAME,
              amount_texts=None) -> bytes:
    """The export; without a head, the table-only copy."""
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet(sheet_name)
    date_style = xlwt.easyxf(num_format_str=DATE_FORMAT)
    cells = []
    if head is not None:
        cells = [list(pair) for pair in _head_rows(head)] + [[]]
    cells += table_rows(rows, amount_texts)
    for r, row in enumerate(cells):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, date_style)
            else:
                sheet.write(r, c, value)
    out = io.BytesIO()
    book.save(out)
    return out.getvalue()


def build_xlsx_table(rows: Sequence[Row], sheet_name: str = "Sheet1") -> bytes:
    """The table-only copy saved as .xlsx."""
    import openpyxl

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = sheet_name
    for r, row in enumerate(table_rows(rows), start=1):
        for c, value in enumerate(row, start=1):
            cell = sheet.cell(row=r, column=c, value=value)
            if isinstance(value, datetime.date):
                cell.number_format = "d mmm yyyy"
    out = io.BytesIO()
    book.save(out)
    return out.getvalue()
