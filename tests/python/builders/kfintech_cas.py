"""Consolidated account statements as KFintech makes them, the detailed kind: the same
statement as CAMS's (see builders/cams.py, whose dataclasses describe it) laid out the way
KFintech prints it.

- The table heading is a band over three baselines: "Amount", "Price" and "Unit" 4.5 points
  above "Date", "Transaction" and "Units", "(INR)", "(INR)" and "Balance" 5 points below; it is
  printed only at the top of each page.
- Dates stand at x 17, descriptions at x 76 in a second font, 0.85 points lower than the date
  and the figures; negative figures are in brackets.
- "Opening Unit  Balance" (two spaces, no colon) at x 440, its figure far to the right, on the
  scheme's header line where that line leaves room, else on a line of its own.
- After every "*** Stamp Duty ***" or "*** STT Paid ***" line an empty table row: a blank
  description cell and, on every other one, a lone date, drawn a point or two above the next
  line (`BLANK_ROW_RISES`).
- The closing line "Closing Unit Balance: ...  NAV on DD-MON-YYYY : INR ...  Valuation on
  DD-MON-YYYY : INR ..." (upper-case month, a space before each colon, no cost), then an
  "Exit Load" paragraph.
- No ISIN, no portfolio summary; the "KFINCASWS-" footer on every page and a note running down
  the right margin.
"""
import io
from dataclasses import dataclass
from decimal import Decimal

from reportlab.pdfbase.pdfmetrics import stringWidth
from reportlab.pdfgen import canvas

from builders.cams import (LINE, PAGE_HEIGHT, PAGE_WIDTH, Amc, Folio, Row, Scheme, Statement, _draw, _Pages,
                           _wrap, indian, lock)

BODY = ("Helvetica", 8)
BOLD = ("Helvetica-Bold", 8)
DESCRIPTION_FONT = ("Times-Roman", 8)
DESCRIPTION_DROP = 0.85
DATE_X, DESCRIPTION_X = 17, 76
AMOUNT_END, UNITS_END, PRICE_END, BALANCE_END = 330, 400, 460, 540
DESCRIPTION_WIDTH = AMOUNT_END - 70 - DESCRIPTION_X
OPENING_X, OPENING_END = 440, 575
# How far above the next line each empty row stands, in turn.
BLANK_ROW_RISES = (0.55, 1.2, 1.82)
EXIT_LOAD = ("Exit Load : 1% if redeemed or switched out within 365 days from the date of allotment; "
             "nil thereafter. Please read the scheme information document for details.")


def _heading_band(y):
    """The heading's three baselines around `y`, as draw calls with their own heights."""
    return [
        (y + 4.5, [("right", AMOUNT_END, "Amount", BOLD), ("right", PRICE_END, "Price", BOLD),
                   ("right", BALANCE_END, "Unit", BOLD)]),
        (y, [("text", DATE_X, "Date", BOLD), ("text", DESCRIPTION_X, "Transaction", BOLD),
             ("right", UNITS_END, "Units", BOLD)]),
        (y - 5, [("right", AMOUNT_END, "(INR)", BODY), ("right", PRICE_END, "(INR)", BODY),
                 ("right", BALANCE_END, "Balance", BOLD)]),
    ]


class _KfinPages(_Pages):
    """Lines with their own baselines: a line is a list of (rise, calls), drawn `rise` points
    above the line's baseline."""

    def add_raised(self, *parts):
        self.pages[-1].append((self.y, parts))
        self.y -= LINE


def _figures(row):
    calls = [("text", DATE_X, row.date, BODY)]
    for end, text in ((AMOUNT_END, row.amount), (UNITS_END, row.units), (PRICE_END, row.price),
                      (BALANCE_END, row.balance)):
        if text:
            calls.append(("right", end, text, BODY))
    return calls


def _scheme(p, scheme, blank_rows):
    header = _wrap(scheme.header, 540, BOLD)
    p.room(len(header) + 3)
    opening = [("text", OPENING_X, "Opening Unit  Balance", BOLD), ("right", OPENING_END, scheme.opening, BOLD)]
    inline = len(header) == 1 and DATE_X + stringWidth(header[0], *BOLD) < OPENING_X - 10
    for text in header:
        p.add_raised((0, [("text", DATE_X, text, BOLD)] + (opening if inline else [])))
    if not inline:
        p.add_raised((0, opening))
    pending_blank = None  # the empty row drawn above the next line
    for row in scheme.rows:
        description = _wrap(row.description, DESCRIPTION_WIDTH, DESCRIPTION_FONT) if row.description else []
        taxes = [(m, f) for m, f in (("*** Stamp Duty ***", row.stamp_duty), ("*** STT Paid ***", row.stt)) if f]
        p.room(max(len(description), 1) + len(taxes) + 1)
        first = [(0, _figures(row))]
        if description:
            first.append((-DESCRIPTION_DROP, [("text", DESCRIPTION_X, description[0], DESCRIPTION_FONT)]))
        p.add_raised(*(first + ([pending_blank] if pending_blank else [])))
        pending_blank = None
        for more in description[1:]:
            p.add_raised((-DESCRIPTION_DROP, [("text", DESCRIPTION_X, more, DESCRIPTION_FONT)]))
        for marker, fee in taxes:
            p.add_raised((0, [("text", DATE_X, row.date, BODY), ("right", AMOUNT_END, fee, BODY)]),
                         (-DESCRIPTION_DROP, [("text", DESCRIPTION_X, marker, DESCRIPTION_FONT)]))
            n = next(blank_rows)
            calls = [("text", DESCRIPTION_X, " ", DESCRIPTION_FONT)]
            if n % 2 == 0:
                calls.append(("text", DATE_X, row.date, BODY))
            pending_blank = (BLANK_ROW_RISES[n % len(BLANK_ROW_RISES)], calls)
    small = ("Helvetica-Bold", 7)
    nav_date = scheme.nav_date.upper()
    parts = [f"Closing Unit Balance: {scheme.closing_units}", f"NAV on {nav_date} : INR {scheme.nav}",
             f"Valuation on {nav_date} : INR {scheme.market}"]
    x, calls = DATE_X, []
    for text in parts:
        calls.append(("text", x, text, small))
        x += stringWidth(text, *small) + 14
    p.room(4)
    p.add_raised(*([(0, calls)] + ([pending_blank] if pending_blank else [])))
    for text in _wrap(EXIT_LOAD, 540, BODY):
        p.add_raised((0, [("text", DATE_X, text, BODY)]))
    p.y -= LINE / 2


def _layout(st):
    p = _KfinPages(st)
    p.y = 740  # below the page-top heading band
    for text in [f"Email Id: {st.email}", st.name] + st.address + [f"Mobile: {st.mobile}"]:
        p.add_raised((0, [("text", DATE_X, text, BODY)]))
    p.y -= LINE
    blank_rows = iter(range(10 ** 6))
    for amc in st.amcs:
        p.room(6)
        p.add_raised((0, [("text", DATE_X, amc.name, BOLD)]))
        for folio in amc.folios:
            p.room(6)
            p.add_raised((0, [("text", DATE_X, folio.line, BODY)]))
            p.add_raised((0, [("text", DATE_X, folio.holder, BODY)]))
            for scheme in folio.schemes:
                _scheme(p, scheme, blank_rows)
    return p.pages


def _margin_note(c):
    c.saveState()
    c.setFont("Helvetica", 5)
    c.translate(PAGE_WIDTH - 8, 700)
    c.rotate(-90)
    c.drawString(0, 0, "This statement is issued by the registrar on behalf of the mutual funds listed")
    c.restoreState()


def render(statement):
    """The statement as unlocked PDF bytes."""
    out = io.BytesIO()
    c = canvas.Canvas(out, pagesize=(PAGE_WIDTH, PAGE_HEIGHT), invariant=1)
    c.setTitle("Consolidated Account Statement")
    pages = _layout(statement)
    for number, lines in enumerate(pages, start=1):
        _margin_note(c)
        c.setFont("Helvetica-Bold", 12)
        c.drawCentredString(PAGE_WIDTH / 2, 815, "Consolidated Account Statement")
        c.setFont(*BODY)
        c.drawCentredString(PAGE_WIDTH / 2, 801, statement.period)
        for y, calls in _heading_band(775):
            _draw(c, calls, y)
        for y, parts in lines:
            for rise, calls in parts:
                _draw(c, calls, y + rise)
        c.setFont(*BODY)
        c.drawString(DATE_X, 30, f"KFINCASWS-{number:012d}")
        c.drawCentredString(PAGE_WIDTH / 2, 30, f"Page {number} of {len(pages)}")
        c.showPage()
    c.save()
    return out.getvalue()


def build(statement, password="ABCDE1234F"):
    return lock(render(statement), password)


# ---- a realistic statement ----------------------------------------------------------------


def _sip(header, opening, navs, months, year, amount, last_nav, nav_date, redeem=None):
    """SIP instalments a month at the given NAVs, each with its stamp duty, and optionally a
    redemption with its STT; balances follow from the units and the closing value from the
    last NAV."""
    balance = Decimal(opening)
    rows = []
    for i, (month, nav) in enumerate(zip(months, navs), start=1):
        units = (Decimal(amount) / Decimal(nav)).quantize(Decimal("0.001"))
        balance += units
        rows.append(Row(f"05-{month}-{year}", f"SIP Purchase Instalment {i} - via Distributor", indian(amount),
                        indian(units, 3), indian(nav, 4), indian(balance, 3), stamp_duty="0.25"))
    if redeem:
        units = Decimal(redeem)
        balance -= units
        rows.append(Row(f"25-{months[-1]}-{year}", "Redemption", indian(-units * Decimal(last_nav)),
                        indian(-units, 3), indian(last_nav, 4), indian(balance, 3), stt="0.12"))
    market = (balance * Decimal(last_nav)).quantize(Decimal("0.01"))
    return Scheme(header, indian(opening, 3), indian(balance, 3), nav_date, indian(last_nav, 4), "", indian(market),
                  rows, valuation=True)


def sample_statement():
    """Two fund houses, three folios, four schemes over two pages; every scheme's table has tax
    lines followed by empty rows, one has a row that holds only a date."""
    months = ["Apr", "May", "Jun", "Jul", "Aug", "Sep"]
    bluechip = _sip("K205-Kestrel Bluechip Fund - Direct Plan - Growth (Advisor:ARN-99001) Registrar : CAMS",
                    "120.000", ["52.1000", "53.4000", "51.9000", "54.2500", "55.0000", "56.1200"], months, 2024,
                    3000, "57.4500", "30-Sep-2024", redeem="20.000")
    bluechip.rows.insert(2, Row("15-Jun-2024", ""))  # a row that holds only a date
    liquid = _sip("K310-Kestrel Liquid Fund - Regular Plan - Growth (Advisor:DIRECT) Registrar : KFINTECH",
                  "4.500", ["2510.5000", "2522.1000"], months[:2], 2024, 10000, "2561.3300", "30-Sep-2024")
    small = _sip("P118-Peregrine Small Cap Fund - Direct Growth (Advisor:ARN-12345) Registrar : KFINTECH",
                 "0.000", ["31.2000", "30.8000", "32.0500"], months[3:], 2024, 2000, "33.1000", "30-Sep-2024")
    switch = Scheme("P120-Peregrine Short Term Fund - Direct Growth (formerly Peregrine Short Term Income Fund) "
                    "(Advisor:DIRECT) Registrar : KFINTECH",
                    "150.000", "100.000", "30-Sep-2024", "41.2000", "", "4,120.00",
                    rows=[Row("12-Aug-2024", "Switch Out - To Peregrine Small Cap Fund", "(2,050.00)", "(50.000)",
                              "41.0000", "100.000", stt="0.02")], valuation=True)
    return Statement(
        email="meera.iyer@example.com", name="MEERA IYER",
        address=["12 SEA BREEZE ROAD", "CHENNAI 600041", "TAMIL NADU - INDIA"], mobile="+919812345678",
        period="01-Apr-2024 To 30-Sep-2024", summary=[], total=("", ""),
        amcs=[Amc("Kestrel Mutual Fund", [
                  Folio("Folio No : 7012345678  PAN: AAAPI1234Q  KYC : OK  PAN : OK", "MEERA IYER", [bluechip]),
                  Folio("Folio No : 1234567/ 89  PAN: AAAPI1234Q  KYC : OK  PAN : OK", "MEERA IYER", [liquid])]),
              Amc("Peregrine Mutual Fund", [
                  Folio("Folio No : 5550001112  PAN: AAAPI1234Q  KYC : OK  PAN : OK", "MEERA IYER",
                        [small, switch])])])


# ---- the summary statement ----------------------------------------------------------------
#
# "Consolidated Account Summary": holdings only. Page 1 holds the investor block, a heading over
# three lines and one row per scheme ("<folio> <code>-<name> <units> <NAV date> <NAV> <value>
# <registrar>"; a long name wraps onto a line holding only the rest of it), the total in Indian
# grouping, the "KFINCASWS-... Version 1.0" marker and the page footer; the later pages hold a
# "Loads and Fees" paragraph for every scheme.

SUMMARY_X = {"folio": 17, "scheme": 80, "units": 330, "nav_date": 345, "nav": 450, "value": 515, "registrar": 525}
SCHEME_WIDTH = 175


@dataclass
class Holding:
    folio: str
    scheme: str  # "<code>-<name>", wrapped as the column needs
    units: str
    nav_date: str
    nav: str
    value: str  # no thousands separators, 0 to 2 decimals
    registrar: str


@dataclass
class Summary:
    as_on: str
    name: str
    address: list
    holdings: list
    total: str


def sample_summary():
    return Summary("30-Sep-2024", "MEERA IYER", ["12 SEA BREEZE ROAD", "CHENNAI 600041"], [
        Holding("7012345678", "K205-Kestrel Bluechip Fund - Direct Plan - Growth", "434.867", "30-SEP-2024",
                "57.4500", "24983.11", "CAMS"),
        Holding("1234567/ 89", "K310-Kestrel Liquid Fund - Regular Plan - Growth Option with a Long Name "
                "(formerly Kestrel Cash Fund)", "12.448", "30-SEP-2024", "2561.3300", "31883", "KFINTECH"),
        Holding("5550001112", "P118-Peregrine Small Cap Fund - Direct Growth", "1,191.440", "30-SEP-2024",
                "33.1000", "39436.7", "KFINTECH"),
    ], "96,302.81")


def render_summary(summary, pages=3):
    out = io.BytesIO()
    c = canvas.Canvas(out, pagesize=(PAGE_WIDTH, PAGE_HEIGHT), invariant=1)
    x = SUMMARY_X
    y = 810
    c.setFont("Helvetica-Bold", 12)
    c.drawCentredString(PAGE_WIDTH / 2, y, "Consolidated Account Summary")
    c.setFont(*BODY)
    c.drawCentredString(PAGE_WIDTH / 2, y - 14, f"As on {summary.as_on}")
    y -= 40
    for text in ["Email Id : meera.iyer@example.com", summary.name] + summary.address + [
            "Phone Off : 044-2345678", "Phone Res : 044-8765432", "Mobile   : +919812345678"]:
        c.drawString(x["folio"], y, text)
        y -= LINE
    y -= LINE
    c.setFont(*BOLD)
    for parts in ([("folio", "Folio No."), ("units", "Closing Unit"), ("nav", "Nav Value"), ("value", "Market Value"),
                   ("registrar", "Registrar")],
                  [("scheme", "Scheme Name"), ("nav_date", "Nav Date")],
                  [("units", "Balance"), ("nav", "(INR)"), ("value", "(INR)")]):
        for column, text in parts:
            right = column in ("units", "nav", "value")
            (c.drawRightString if right else c.drawString)(x[column], y, text)
        y -= LINE
    c.setFont(*BODY)
    for h in summary.holdings:
        name = _wrap(h.scheme, SCHEME_WIDTH, BODY)
        c.drawString(x["folio"], y, h.folio)
        c.drawString(x["scheme"], y, name[0])
        c.drawRightString(x["units"], y, h.units)
        c.drawString(x["nav_date"], y, h.nav_date)
        c.drawRightString(x["nav"], y, h.nav)
        c.drawRightString(x["value"], y, h.value)
        c.drawString(x["registrar"], y, h.registrar)
        for more in name[1:]:
            y -= LINE
            c.drawString(x["scheme"], y, more)
        y -= LINE
    c.setFont(*BOLD)
    c.drawString(x["folio"], y, "Total")
    c.drawRightString(x["value"], y, summary.total)
    c.setFont(*BODY)
    for number in range(1, pages + 1):
        if number > 1:
            c.setFont(*BOLD)
            c.drawString(x["folio"], 800, "Loads and Fees")
            c.setFont(*BODY)
            for i, h in enumerate(summary.holdings):
                c.drawString(x["folio"], 780 - 3 * LINE * i,
                             f"{h.scheme.split(' (')[0]} :WEF 01-Apr-2024 Exit load 1% if redeemed within 365 days")
                c.drawString(x["folio"], 780 - 3 * LINE * i - LINE, "nil thereafter; total expense ratio 0.65%")
        c.drawString(x["folio"], 45, f"KFINCASWS-{number:012d} Version 1.0")
        c.drawCentredString(PAGE_WIDTH / 2, 30, f"Page {number} of {pages}")
        c.showPage()
    c.save()
    return lock(out.getvalue(), "ABCDE1234F")
