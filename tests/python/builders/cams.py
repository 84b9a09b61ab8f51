"""Consolidated account statements of mutual fund holdings as CAMS e-mails them: an A4 PDF
locked with the investor's password, with the investor block, the statement period, the
portfolio summary, then per fund house its folios and schemes (header lines with code, name,
ISIN, advisor, registrar and nominee, the opening balance, the transaction table with stamp
duty lines, the closing line), a diagonal watermark, the registrar's marker up the margin, the table heading repeated on every page
and a page footer.

A statement is described with the dataclasses below, whose texts are printed as given, so
tests know every printed figure; `sip_scheme` makes schemes whose figures add up.
"""
import io
from dataclasses import dataclass, field
from decimal import ROUND_HALF_UP, Decimal

import pikepdf
from reportlab.pdfbase.pdfmetrics import stringWidth
from reportlab.pdfgen import canvas

PAGE_WIDTH, PAGE_HEIGHT = 595, 842
LEFT = 40
BODY = ("Helvetica", 8)
BOLD = ("Helvetica-Bold", 8)
LINE = 11
BOTTOM = 60
# Table columns: dates and descriptions start at their x, figures end at theirs.
DATE_X, DESCRIPTION_X = 40, 95
AMOUNT_END, UNITS_END, PRICE_END, BALANCE_END = 330, 400, 460, 540
DESCRIPTION_WIDTH = AMOUNT_END - 70 - DESCRIPTION_X
HEADER_WIDTH = 515


@dataclass
class Row:
    date: str
    description: str
    amount: str = ""
    units: str = ""
    price: str = ""
    balance: str = ""
    stamp_duty: str = ""  # printed on a "*** Stamp Duty ***" line under the row
    stt: str = ""  # printed on a "*** STT Paid ***" line under the row


@dataclass
class Scheme:
    header: str  # code, name, notes, ISIN, advisor, registrar: wrapped as the width needs
    opening: str
    closing_units: str
    nav_date: str
    nav: str
    cost: str
    market: str
    rows: list = field(default_factory=list)
    nominee: str = ""
    isin_break: str = ""  # when set, the header is broken right after this text
    market_first: bool = False
    more_nominees: str = ""  # printed after the first nominee: "Nominee 2: ... Nominee 3: ..."
    valuation: bool = False  # the older closing line: "Valuation on <date>: INR <value>", no cost


@dataclass
class Folio:
    line: str
    holder: str
    schemes: list


@dataclass
class Amc:
    name: str
    folios: list


@dataclass
class Statement:
    email: str
    name: str
    address: list
    mobile: str
    period: str
    summary: list  # (fund house, cost, market value)
    total: tuple  # (cost, market value)
    amcs: list
    office_phone: str = ""
    # The tax lines' markers drawn in fake italics, as some PDF tools re-save them: a 1-point font
    # through the sheared text matrix [8 0 2.56 8 x y].
    slanted_markers: bool = False


def indian(value, places=2):
    """1234567.5 -> 12,34,567.50 (Indian digit grouping), negatives in parentheses."""
    value = Decimal(value).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    sign, text = ("-", str(-value)) if value < 0 else ("", str(value))
    whole, _, fraction = text.partition(".")
    if len(whole) > 3:
        head, tail = whole[:-3], whole[-3:]
        groups = []
        while len(head) > 2:
            groups.insert(0, head[-2:])
            head = head[:-2]
        whole = ",".join([head] + groups + [tail]) if head else ",".join(groups + [tail])
    text = whole + ("." + fraction if fraction else "")
    return f"({text})" if sign else text


def sip_scheme(header, nominee, start_units, navs, months, year, cost, last_nav, nav_date, amount=5000,
               redeem=None, isin_break=""):
    """A scheme with one SIP instalment a month at the given NAVs (and optionally a redemption
    of `redeem` units at the last NAV), its printed balances following from the units."""
    balance = Decimal(start_units)
    rows = []
    for i, (month, nav) in enumerate(zip(months, navs), start=1):
        nav = Decimal(nav)
        units = (Decimal(amount) / nav).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)
        balance += units
        rows.append(Row(f"10-{month}-{year}",
                        f"Purchase - Systematic Investment (Instalment {i}/{len(navs)}) - via Internet",
                        indian(amount), indian(units, 3), indian(nav, 4), indian(balance, 3), stamp_duty="0.25"))
    if redeem:
        units = Decimal(redeem)
        balance -= units
        value = units * Decimal(last_nav)
        rows.append(Row(f"20-{months[-1]}-{year}", "Redemption", indian(-value), indian(-units, 3),
                        indian(last_nav, 4), indian(balance, 3), stt="0.10"))
    market = balance * Decimal(last_nav)
    return Scheme(header, indian(start_units, 3), indian(balance, 3), nav_date, indian(last_nav, 4), indian(cost),
                  indian(market), rows, nominee, isin_break)


# ---- drawing ----------------------------------------------------------------------------


def _wrap(text, width, font=BODY):
    words, lines, current = text.split(" "), [], ""
    for word in words:
        candidate = f"{current} {word}" if current else word
        if current and stringWidth(candidate, *font) > width:
            lines.append(current)
            current = word
        else:
            current = candidate
    return lines + [current] if current else lines


class _Pages:
    """Lays lines out top to bottom, page by page; each line is a list of draw calls."""

    def __init__(self, statement):
        self.statement = statement
        self.pages = [[]]
        self.y = 770

    def room(self, lines):
        if self.y - LINE * (lines - 1) < BOTTOM:
            self.pages.append([])
            self.y = 758

    def add(self, *calls):
        self.pages[-1].append((self.y, calls))
        self.y -= LINE


def _layout(st):
    p = _Pages(st)
    right_column = ["This Consolidated Account Statement is brought to you as an investor",
                    "friendly initiative by the registrars of the mutual funds, listing",
                    "transactions in your folios for the period above."]
    left_column = [f"Email Id: {st.email}", st.name] + st.address
    if st.office_phone:
        left_column.append(f"Phone Off: {st.office_phone}")
    left_column.append(f"Mobile: {st.mobile}")
    for i, text in enumerate(left_column):
        calls = [("text", LEFT, text, BODY)]
        if i < len(right_column):
            calls.append(("text", 300, right_column[i], BODY))
        p.add(*calls)
    p.y -= LINE
    p.add(("text", LEFT, "PORTFOLIO SUMMARY", BOLD))
    p.add(("text", LEFT, "Mutual Fund", BOLD), ("right", 380, "Cost Value (INR)", BOLD),
          ("right", 520, "Market Value (INR)", BOLD))
    for name, cost, market in st.summary:
        p.add(("text", LEFT, name, BODY), ("right", 380, cost, BODY), ("right", 520, market, BODY))
    p.add(("text", LEFT, "Total", BOLD), ("right", 380, st.total[0], BOLD), ("right", 520, st.total[1], BOLD))
    p.y -= LINE
    for call in _heading():
        p.add(*call)
    for amc in st.amcs:
        p.room(6)
        p.add(("text", LEFT, amc.name, BOLD))
        for folio in amc.folios:
            p.room(5)
            p.add(("text", LEFT, folio.line, BODY))
            p.add(("text", LEFT, folio.holder, BODY))
            for scheme in folio.schemes:
                _scheme(p, scheme)
    return p.pages


def _heading():
    return [
        [("text", DATE_X, "Date", BOLD), ("text", DESCRIPTION_X, "Transaction", BOLD),
         ("right", AMOUNT_END, "Amount", BOLD), ("right", UNITS_END, "Units", BOLD),
         ("right", PRICE_END, "Price", BOLD), ("right", BALANCE_END, "Unit Balance", BOLD)],
        [("right", AMOUNT_END, "(INR)", BODY), ("right", PRICE_END, "(INR)", BODY)],
    ]


def _scheme(p, scheme):
    if scheme.isin_break:
        cut = scheme.header.index(scheme.isin_break) + len(scheme.isin_break)
        header = _wrap(scheme.header[:cut], HEADER_WIDTH, BOLD) + _wrap(scheme.header[cut:], HEADER_WIDTH, BOLD)
    else:
        header = _wrap(scheme.header, HEADER_WIDTH, BOLD)
    if scheme.nominee or scheme.more_nominees:
        header.append(f"Nominee 1: {scheme.nominee} {scheme.more_nominees}".rstrip())
    p.room(len(header) + 3)
    for text in header:
        p.add(("text", LEFT, text, BOLD))
    p.add(("text", LEFT, f"Opening Unit Balance: {scheme.opening}", BOLD))
    for row in scheme.rows:
        description = _wrap(row.description, DESCRIPTION_WIDTH)
        p.room(len(description) + (1 if row.stamp_duty or row.stt else 0))
        first = [("text", DATE_X, row.date, BODY), ("text", DESCRIPTION_X, description[0], BODY)]
        for end, text in ((AMOUNT_END, row.amount), (UNITS_END, row.units), (PRICE_END, row.price),
                          (BALANCE_END, row.balance)):
            if text:
                first.append(("right", end, text, BODY))
        p.add(*first)
        for more in description[1:]:
            p.add(("text", DESCRIPTION_X, more, BODY))
        marker_kind = "slanted" if p.statement.slanted_markers else "text"
        for marker, fee in (("*** Stamp Duty ***", row.stamp_duty), ("*** STT Paid ***", row.stt)):
            if fee:
                p.add(("text", DATE_X, row.date, BODY), (marker_kind, DESCRIPTION_X, marker, BODY),
                      ("right", AMOUNT_END, fee, BODY))
    nav = f"NAV on {scheme.nav_date}: INR {scheme.nav}"
    cost = f"Total Cost Value: {scheme.cost}"
    market = f"Market Value on {scheme.nav_date}: INR {scheme.market}"
    third, fourth = (market, cost) if scheme.market_first else (cost, market)
    if scheme.valuation:
        third, fourth = f"Valuation on {scheme.nav_date}: INR {scheme.market}", ""
    small = ("Helvetica-Bold", 7)
    p.room(1)
    p.add(("text", LEFT, f"Closing Unit Balance: {scheme.closing_units}", small), ("text", 170, nav, small),
          ("text", 310, third, small), ("text", 310 + stringWidth(third, *small) + 12, fourth, small))
    p.y -= LINE / 2


def _draw(c, calls, y):
    for kind, x, text, font in calls:
        if kind == "slanted":
            slanted = c.beginText()
            slanted.setFont(font[0], 1)
            slanted.setTextTransform(font[1], 0, 0.32 * font[1], font[1], x, y)
            slanted.textOut(text)
            c.drawText(slanted)
            continue
        c.setFont(*font)
        (c.drawString if kind == "text" else c.drawRightString)(x, y, text)


def _watermark(c):
    c.saveState()
    c.setFillColorRGB(0.85, 0.85, 0.85)
    c.setFont("Helvetica-Bold", 54)
    c.translate(PAGE_WIDTH / 2, PAGE_HEIGHT / 2)
    c.rotate(45)
    c.drawCentredString(0, 0, "INVESTOR COPY")
    c.restoreState()


def _side_marker(c, number):
    """The registrar's statement marker, printed up the right margin as real statements carry it."""
    c.saveState()
    c.setFont("Helvetica", 5)
    c.translate(PAGE_WIDTH - 8, 120)
    c.rotate(90)
    c.drawString(0, 0, f"CAMSCASWS-{number:012d}")
    c.restoreState()


def render(statement):
    """The statement as unlocked PDF bytes."""
    out = io.BytesIO()
    c = canvas.Canvas(out, pagesize=(PAGE_WIDTH, PAGE_HEIGHT), invariant=1)
    c.setTitle("Consolidated Account Statement")
    pages = _layout(statement)
    for number, lines in enumerate(pages, start=1):
        _watermark(c)
        _side_marker(c, number)
        c.setFont("Helvetica-Bold", 12)
        c.drawCentredString(PAGE_WIDTH / 2, 815, "Consolidated Account Statement")
        c.setFont(*BODY)
        c.drawCentredString(PAGE_WIDTH / 2, 801, statement.period)
        if number > 1:
            for i, call in enumerate(_heading()):
                _draw(c, call, 782 - i * 9)
        for y, calls in lines:
            _draw(c, calls, y)
        c.setFont(*BODY)
        c.drawCentredString(PAGE_WIDTH / 2, 30, f"Page {number} of {len(pages)}")
        c.showPage()
    c.save()
    return out.getvalue()


def lock(data, password):
    """The PDF encrypted with the investor's password, as CAMS sends it (AES-256)."""
    out = io.BytesIO()
    with pikepdf.open(io.BytesIO(data)) as pdf:
        pdf.save(out, encryption=pikepdf.Encryption(user=password, owner=password + "-owner", R=6))
    return out.getvalue()


def build(statement, password="ABCDE1234F"):
    return lock(render(statement), password)


# ---- a realistic statement ----------------------------------------------------------------

MONTHS = ["Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def sample_statement():
    """Three fund houses, three folios, four schemes over several pages."""
    flexi = sip_scheme(
        "B205RG-HDFC Flexi Cap Fund - Direct Plan - Growth (Non-Demat) - ISIN: INF179K01",
        "PRIYA SHARMA", "100.000", ["1600.0000", "1625.5000", "1590.2500", "1650.0000", "1700.1000", "1710.0000",
                                    "1690.5000", "1720.0000", "1755.7500"], MONTHS, 2024,
        "195000", "1800.5000", "31-Mar-2025", isin_break="ISIN: INF179K01")
    flexi.header += "UT0(Advisor: DIRECT) Registrar : CAMS"
    midcap = Scheme(
        "MCDG-HDFC Mid-Cap Opportunities Fund - Regular Plan - IDCW Reinvestment (formerly HDFC Mid-Cap "
        "Opportunities Fund - Dividend Option) - ISIN: INF179K01CR2(Advisor: ARN-12345) Registrar : CAMS",
        "250.000", "255.123", "31-Mar-2025", "49.2500", "12,000.00", "12,564.81",
        rows=[Row("15-Jun-2024", "IDCW Reinvestment @ Rs.2.50 per unit", "625.00", "5.123", "122.0000", "255.123"),
              Row("15-Dec-2024", "IDCW Paid @ Rs.1.00 per unit", "255.12")],
        market_first=True)
    elss = sip_scheme(
        "ELTG-ICICI Prudential ELSS Tax Saver Fund - Direct Plan - Growth - ISIN: INF109K016L0(Advisor: DIRECT) "
        "Registrar : CAMS", "PRIYA SHARMA", "0.000", ["850.2000", "861.4000", "870.0000"], ["Apr", "May", "Jun"],
        2024, "15000", "905.1000", "31-Mar-2025", redeem="5.000")
    axis = Scheme(
        "128TSDGG-Axis ELSS Tax Saver Fund - Direct Growth - ISIN: INF846K01EW2(Advisor: DIRECT) Registrar : KFINTECH",
        "40.000", "48.412", "31-Mar-2025", "95.4200", "4,000.00", "4,619.47",
        rows=[Row("05-Feb-2025", "Switch-In - From Axis Liquid Fund - Direct Growth", "800.00", "8.412", "95.1000",
                  "48.412", stamp_duty="0.04")],
        nominee="PRIYA SHARMA")
    return Statement(
        email="rahul.sharma@example.com", name="RAHUL SHARMA",
        address=["FLAT 12B, LAKE VIEW APARTMENTS", "MG ROAD, BENGALURU 560001", "KARNATAKA - INDIA"],
        mobile="+919876543210", office_phone="080-22334455", period="01-Apr-2024 To 31-Mar-2025",
        summary=[("Axis Mutual Fund", "4,000.00", "4,619.47"), ("HDFC Mutual Fund", "2,07,000.00", "2,41,143.69"),
                 ("ICICI Prudential Mutual Fund", "15,000.00", "11,253.11")],
        total=("2,26,000.00", "2,57,016.27"),
        amcs=[Amc("HDFC Mutual Fund", [Folio("Folio No: 1234567/89   PAN: ABCDE1234F   KYC: OK   PAN: OK",
                                             "RAHUL SHARMA", [flexi, midcap])]),
              Amc("ICICI Prudential Mutual Fund", [Folio("Folio No: 9876543/21   KYC: OK   PAN: OK", "RAHUL SHARMA",
                                                         [elss])]),
              Amc("Axis Mutual Fund", [Folio("Folio No: 91011121314   PAN: ABCDE1234F   KYC: OK   PAN: OK",
                                             "RAHUL SHARMA", [axis])])])


def large_statement(folios=19):
    """A long statement for timing: 19 folios of three schemes, two folios per fund house,
    twelve SIP instalments and a redemption per scheme, make 40 pages."""
    navs = [f"{100 + i * 1.5:.4f}" for i in range(12)]
    months = ["Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"]
    amcs = []
    for n in range(folios):
        a, f = divmod(n, 2)
        schemes = [
            sip_scheme(f"S{a}{f}{s}G-Example Fund {a} Scheme {s} - Direct Plan - Growth - ISIN: INF000K0{a:02d}{f}{s}0"
                       f"(Advisor: DIRECT) Registrar : CAMS", "NOMINEE ONE", "10.000", navs, months, 2024,
                       "60000", "120.0000", "31-Mar-2025", redeem="1.000")
            for s in range(3)]
        if f == 0:
            amcs.append(Amc(f"Example {a} Mutual Fund", []))
        amcs[-1].folios.append(Folio(f"Folio No: {a}{f}000{a}/1   PAN: ABCDE1234F   KYC: OK   PAN: OK",
                                     "RAHUL SHARMA", schemes))
    st = sample_statement()
    st.amcs = amcs
    st.summary = [(amc.name, "1,00,000.00", "1,00,000.00") for amc in amcs]
    return st
