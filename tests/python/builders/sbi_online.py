"""State Bank of India statements as online banking prints them to PDF, in its two layouts.

Older: no bank name in the text (it is in the logo); a head of "Label  :value" lines, "Balance as
on D Mon YYYY :N,NNN.NN" and "Account Statement from D Mon YYYY to D Mon YYYY"; the table heading
"Txn Date | Value Date | Description | Ref No./Cheque No. | Debit | Credit | Balance" with "Value
Date" and "Ref No./Cheque No." over two lines; rows oldest first, top-aligned, dates "D Mon YYYY"
of which some are split "D Mon" / "YYYY" over two lines, descriptions and references wrapping.

Newer: a head of label-value pairs without colons, "Balance as on DD MON YYYY INR N.NN" and
"Search for DD MON YYYY to DD MON YYYY"; one date column "DD MON YYYY"; the heading "Date |
Details | Ref No./Cheque No | Debit | Credit | Balance" with the reference heading over three
lines; rows newest first, each over three lines with the date and the amounts on the middle one;
"-" for an empty amount.

Both take the rows of builders.sbi_workbook. Positions are measured down from the top of an A4 page."""
import dataclasses
import datetime
import io
import textwrap
from decimal import Decimal
from typing import List, Optional, Sequence, Tuple

from reportlab.pdfgen import canvas

from builders.sbi_workbook import ADDRESS, Row

WIDTH, HEIGHT = 595, 842
FONT, SIZE = "Helvetica", 8
LABEL_X, VALUE_X, HEAD_TOP, HEAD_STEP = 40, 170, 50, 12
LINE_STEP = 10                  # between the lines of one row
DESCRIPTION_WIDTH, REFERENCE_WIDTH = 30, 16  # characters before a cell wraps
FOOTER = "**This is a computer generated statement and does not require a signature"


def indian(amount: Decimal) -> str:
    """1234567.5 as "12,34,567.50"."""
    whole, fraction = f"{amount:.2f}".split(".")
    sign = "-" if whole.startswith("-") else ""
    whole = whole.lstrip("-")
    head, tail = whole[:-3], whole[-3:]
    groups = []
    while len(head) > 2:
        groups.insert(0, head[-2:])
        head = head[:-2]
    if head:
        groups.insert(0, head)
    return sign + ",".join(groups + [tail]) + "." + fraction


def description_lines(row: Row) -> List[str]:
    return textwrap.wrap(row.description, DESCRIPTION_WIDTH)


def reference_lines(row: Row) -> List[str]:
    return textwrap.wrap(row.ref.strip(), REFERENCE_WIDTH)


def narration(row: Row) -> str:
    """The narration a reader joins from the wrapped description."""
    return " ".join(description_lines(row))


class _Pages:
    """A canvas that draws at top-down positions."""

    def __init__(self):
        self.out = io.BytesIO()
        self.canvas = canvas.Canvas(self.out, pagesize=(WIDTH, HEIGHT), invariant=1)
        self.canvas.setFont(FONT, SIZE)

    def text(self, x, y, text, right=False):
        if text:
            (self.canvas.drawRightString if right else self.canvas.drawString)(x, HEIGHT - y, text)

    def next_page(self):
        self.canvas.showPage()
        self.canvas.setFont(FONT, SIZE)

    def finish(self) -> bytes:
        self.canvas.save()
        return self.out.getvalue()


def _head(pages, lines: Sequence[Tuple[str, str]], top=HEAD_TOP):
    """Label and value cells, one pair a line; returns the y below them."""
    y = top
    for label, value in lines:
        pages.text(LABEL_X, y, label)
        pages.text(VALUE_X, y, value)
        y += HEAD_STEP
    return y


# --- the older layout ---------------------------------------------------------------------

OLD_DATE_X, OLD_VALUE_X, OLD_DESC_X, OLD_REF_X = 30, 85, 140, 300
OLD_DEBIT_RIGHT, OLD_CREDIT_RIGHT, OLD_BALANCE_RIGHT = 430, 495, 565


@dataclasses.dataclass
class OlderHead:
    holder: str = "Mr. ASHA RAO"
    address: Sequence[str] = ADDRESS
    date: str = "1 May 2024"
    account_number: str = "00000012345678901"
    balance_on: Tuple[str, str] = ("30 Apr 2024", "18,962.25")
    period: Tuple[str, str] = ("1 Apr 2024", "30 Apr 2024")


def _older_head(pages, head: OlderHead):
    lines = [("Account Name", f":{head.holder}"), ("Address", f":{head.address[0]}")]
    lines += [("", line) for line in head.address[1:]]
    lines += [
        ("Date", f":{head.date}"), ("Account Number", f":{head.account_number}"),
        ("Account Description", ":SAVINGS ACCOUNT-GENERAL"), ("Branch", ":MG ROAD BENGALURU"),
        ("Drawing Power", ":0.00"), ("Interest Rate(% p.a.)", ":2.7"), ("MOD Balance", ":0.00"),
        ("CIF No.", ":12345678901"), ("IFS Code", ":SBIN0001234"), ("MICR Code", ":560002001"),
        ("Nomination Registered", ":Yes"), (f"Balance as on {head.balance_on[0]}", f":{head.balance_on[1]}"),
    ]
    y = _head(pages, lines)
    pages.text(LABEL_X, y + 6, f"Account Statement from {head.period[0]} to {head.period[1]}")
    return y + 30


def _older_heading(pages, y):
    for x, caption in ((OLD_DATE_X, "Txn Date"), (OLD_VALUE_X, "Value"), (OLD_DESC_X, "Description"),
                       (OLD_REF_X, "Ref No./Cheque")):
        pages.text(x, y, caption)
    pages.text(OLD_DEBIT_RIGHT, y, "Debit", right=True)
    pages.text(OLD_CREDIT_RIGHT, y, "Credit", right=True)
    pages.text(OLD_BALANCE_RIGHT, y, "Balance", right=True)
    pages.text(OLD_VALUE_X, y + LINE_STEP, "Date")
    pages.text(OLD_REF_X, y + LINE_STEP, "No.")
    return y + 2 * LINE_STEP + 6


def older_date(day: datetime.date) -> str:
    return f"{day.day} {day:%b %Y}"


def _older_row(pages, y, row: Row, split: bool, page_break: bool):
    """One row, top-aligned; with `page_break`, its lines after the first go on a new page.
    Returns the y of its last line."""
    lines = {OLD_DESC_X: description_lines(row), OLD_REF_X: reference_lines(row)}
    for x, day in ((OLD_DATE_X, row.date), (OLD_VALUE_X, row.value_date or row.date)):
        text = older_date(day)
        lines[x] = [text[:-5], text[-4:]] if split else [text]
    for right, amount in ((OLD_DEBIT_RIGHT, row.debit), (OLD_CREDIT_RIGHT, row.credit),
                          (OLD_BALANCE_RIGHT, row.balance)):
        if amount is not None:
            pages.text(right, y, indian(amount), right=True)
    count = max(len(texts) for texts in lines.values())
    for i in range(count):
        if i == 1 and page_break:
            pages.next_page()
            y = _older_heading(pages, 40) - LINE_STEP
        for x, texts in lines.items():
            if i < len(texts):
                pages.text(x, y + i * LINE_STEP, texts[i])
    return y + (count - 1) * LINE_STEP


def build_older(rows: Sequence[Row], head: OlderHead = OlderHead(), split: Sequence[int] = (0, 2, 3),
                per_page: int = 3, gap: float = 14, heading: bool = True, broken: Optional[int] = None) -> bytes:
    """The older layout; the rows whose index is in `split` print their dates over two lines, and
    the row `broken` runs over a page break after its first line. Without `heading`, the
    table's column captions are left out."""
    pages = _Pages()
    y = _older_head(pages, head)
    y = _older_heading(pages, y) if heading else y + 26
    on_page = 0
    for i, row in enumerate(rows):
        if on_page == per_page:
            pages.next_page()
            y = _older_heading(pages, 40) if heading else 66
            on_page = 0
        y = _older_row(pages, y, row, i in split, i == broken) + gap
        on_page = 1 if i == broken else on_page + 1
    pages.text(LABEL_X, y + 16, FOOTER)
    return pages.finish()


# --- the newer layout ---------------------------------------------------------------------

NEW_DATE_X, NEW_DESC_X, NEW_REF_X = 30, 100, 320
NEW_DEBIT_RIGHT, NEW_CREDIT_RIGHT, NEW_BALANCE_RIGHT = 440, 500, 565
NEW_ROW_PITCH = 42


@dataclasses.dataclass
class NewerHead:
    title: Optional[str] = "STATE BANK OF INDIA"
    holder: str = "Mr. ASHA RAO"
    account_number: str = "00000012345678901"
    balance_on: Tuple[str, str] = ("30 APR 2024", "18,962.25")
    period: Tuple[str, str] = ("01 APR 2024", "30 APR 2024")
    two_columns: bool = False  # the pairs after the address two a line


RIGHT_LABEL_X, RIGHT_VALUE_X = 320, 430


def _newer_head(pages, head: NewerHead):
    if head.title:
        pages.canvas.setFont("Helvetica-Bold", 12)
        pages.text(WIDTH / 2 - 70, 30, head.title)
        pages.canvas.setFont(FONT, SIZE)
    lines = [("Account Name", head.holder), ("Address", ADDRESS[0])] + [("", line) for line in ADDRESS[1:]]
    pairs = [
        ("Account Number", head.account_number), ("Account Description", "SAVINGS ACCOUNT-GENERAL"),
        ("Branch", "MG ROAD BENGALURU"), ("CIF No.", "12345678901"), ("IFSC Code", "SBIN0001234"),
        ("MICR Code", "560002001"), ("Nomination Registered", "Yes"),
    ]
    y = _head(pages, lines)
    if head.two_columns:  # a second pair beside each of the left column's
        for right, (label, value) in zip(range(1, len(pairs), 2), pairs[1::2]):
            pages.text(RIGHT_LABEL_X, y + (right // 2) * HEAD_STEP, label)
            pages.text(RIGHT_VALUE_X, y + (right // 2) * HEAD_STEP, value)
        pairs = pairs[::2]
    y = _head(pages, pairs, top=y)
    pages.text(LABEL_X, y + 4, f"Balance as on {head.balance_on[0]} INR {head.balance_on[1]}")
    pages.text(LABEL_X, y + 20, f"Search for {head.period[0]} to {head.period[1]}")
    return y + 50


def _newer_heading(pages, y):
    """The heading, its middle line at y; returns the first row's middle line."""
    pages.text(NEW_REF_X, y - LINE_STEP, "Ref No./")
    for x, caption in ((NEW_DATE_X, "Date"), (NEW_DESC_X, "Details"), (NEW_REF_X, "Cheque")):
        pages.text(x, y, caption)
    pages.text(NEW_DEBIT_RIGHT, y, "Debit", right=True)
    pages.text(NEW_CREDIT_RIGHT, y, "Credit", right=True)
    pages.text(NEW_BALANCE_RIGHT, y, "Balance", right=True)
    pages.text(NEW_REF_X, y + LINE_STEP, "No")
    return y + 2 * LINE_STEP + NEW_ROW_PITCH // 2


def _around_the_middle(texts):
    """Offsets of up to three lines: the middle one carries the date and the amounts."""
    return {1: [0], 2: [-LINE_STEP, 0]}.get(len(texts), [-LINE_STEP, 0, LINE_STEP])


def _newer_row(pages, y, row: Row):
    pages.text(NEW_DATE_X, y, f"{row.date:%d %b %Y}".upper())
    for x, texts in ((NEW_DESC_X, description_lines(row)[:3]), (NEW_REF_X, reference_lines(row)[:3])):
        for offset, text in zip(_around_the_middle(texts), texts):
            pages.text(x, y + offset, text)
    for right, amount in ((NEW_DEBIT_RIGHT, row.debit), (NEW_CREDIT_RIGHT, row.credit),
                          (NEW_BALANCE_RIGHT, row.balance)):
        pages.text(right, y, "-" if amount is None else indian(amount), right=True)


def build_newer(rows: Sequence[Row], head: NewerHead = NewerHead(), per_page: int = 3) -> bytes:
    """The newer layout: `rows` are given oldest first and printed newest first."""
    pages = _Pages()
    y = _newer_heading(pages, _newer_head(pages, head))
    for i, row in enumerate(reversed(rows)):
        if i and i % per_page == 0:
            pages.next_page()
            y = _newer_heading(pages, 50)
        _newer_row(pages, y, row)
        y += NEW_ROW_PITCH
    pages.text(LABEL_X, y, FOOTER)
    return pages.finish()
