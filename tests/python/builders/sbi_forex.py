"""SBI forex card rate sheets as the bank prints them: a spreadsheet printout with the title,
DATE and TIME boxes at the top right, the table's band line ("... (To be used as reference
rates)"), rate headings on one or two printed lines, one row per currency (name, CODE/INR,
figures right-aligned in their columns), the notes below and a diagonal watermark."""
import io

import pikepdf
from reportlab.pdfgen import canvas

PAGE = (595, 842)
REFERENCE_BAND = "CARD RATES FOR TRANSACTIONS BETWEEN Rs. 10 LACS AND Rs. 20 LACS.(To be used as reference rates)"
SMALL_BAND = "CARD RATES FOR TRANSACTIONS BELOW Rs. 10 LACS"
PER_HUNDRED_NOTE = "JAPANESE YEN (JPY) ,THAI BAHT (THB)  & KOREAN WON (KRW) are quoted in terms of 100 fc units."

HEADINGS = [["TT BUY"], ["TT SELL"], ["BILL BUY"], ["BILL SELL"], ["FOREX TRAVEL", "CARD BUY"],
            ["FOREX TRAVEL", "CARD SELL"], ["CN BUY"], ["CN SELL"]]
# Heading pieces that only read as rates in the order they are written: BILL and SELL stand
# apart, so by position they are two headings that name no rate.
WRITTEN_ORDER_HEADINGS = [["TT BUY"], ["TT SELL"], [("BILL", "SELL")], ["CN BUY"]]

ROWS = [
    ("UNITED STATES DOLLAR", "USD", ["83.44", "84.29", "83.37", "84.46", "83.37", "84.46", "82.40", "84.75"]),
    ("EURO", "EUR", ["91.78", "93.98", "91.70", "94.17", "91.70", "94.17", "90.40", "94.50"]),
    ("GREAT BRITAIN POUND", "GBP", ["109.21", "111.59", "109.12", "111.82", "109.12", "111.82", "107.55", "112.70"]),
    ("JAPANESE YEN", "JPY", ["57.34", "58.53", "57.29", "58.65", "57.29", "58.65", "54.60", "60.85"]),
    ("BAHRAINI DINAR", "BHD", ["215.53", "229.89", "215.34", "230.35", "0.00", "0.00", "209.60", "233.35"]),
    ("THAI BAHT", "THB", ["0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "233.35", "257.45"]),
    ("KUWAITI DINAR", "KWD", ["1,267.39", "1,282.06", "267.16", "282.63", "0", "0", "260.05", "286.30"]),
]
# The same currencies a little dearer, for the small-transactions table of a two-table sheet.
SMALL_ROWS = [(name, code, ["9" + f if f[0] != "0" else f for f in figures]) for name, code, figures in ROWS]

TABLE_LEFT = 175
COLUMN_WIDTH = 50
HEADING_BASELINE = 728


def _band_line(c, text, y):
    c.setFont("Helvetica-Bold", 8)
    c.drawCentredString(PAGE[0] / 2, y, text)


def _headings(c, headings):
    c.setFont("Helvetica-Bold", 6)
    for i, lines in enumerate(headings):
        left = TABLE_LEFT + i * COLUMN_WIDTH
        centre = left + COLUMN_WIDTH / 2
        if len(lines) == 1 and isinstance(lines[0], tuple):
            # Pieces drawn apart from each other inside one column.
            for j, piece in enumerate(lines[0]):
                c.drawString(left + 4 + j * 24, HEADING_BASELINE, piece)
        elif len(lines) == 1:
            c.drawCentredString(centre, HEADING_BASELINE, lines[0])
        else:
            c.drawCentredString(centre, HEADING_BASELINE + 5, lines[0])
            c.drawCentredString(centre, HEADING_BASELINE - 4, lines[1])


def _rows(c, rows, top=708, step=18):
    for r, (name, code, figures) in enumerate(rows):
        y = top - r * step
        c.setFont("Helvetica", 7)
        if name:
            c.drawString(20, y, name)
        c.drawString(125, y, code + "/INR" if "/" not in code and len(code) == 3 else code)
        c.setFont("Helvetica", 9)
        for i, figure in enumerate(figures):
            c.drawRightString(TABLE_LEFT + (i + 1) * COLUMN_WIDTH - 4, y, figure)
        c.setStrokeGray(0.5)
        c.line(18, y - 5, TABLE_LEFT + len(figures) * COLUMN_WIDTH, y - 5)
    return top - len(rows) * step


def _notes(c, y, per_hundred_note):
    c.setFont("Helvetica", 7)
    c.drawString(60, y, "Note:")
    lines = [per_hundred_note, "Above card rates are for foreign currency conversion to INR",
             "The rates of Korean Won (KRW) and Turkish Lira(TRY) are for publication purpose only"]
    for i, text in enumerate(line for line in lines if line):
        c.drawString(90, y - i * 11, f"{i + 1} {text}")


def _watermark(c):
    c.saveState()
    c.setFillGray(0.85)
    c.setFont("Helvetica-Bold", 40)
    c.translate(150, 520)
    c.rotate(45)
    c.drawString(0, 0, "SBI 100 USD STATE BANK OF INDIA")
    c.restoreState()


def _top(c, title, date_text, time_text):
    c.setFont("Helvetica-Bold", 9)
    c.drawCentredString(PAGE[0] / 2, 800, title)
    c.setFont("Helvetica", 8)
    if date_text is not None:
        c.drawString(450, 780, "Date")
        c.drawString(485, 780, date_text)
    if time_text is not None:
        c.drawString(450, 768, "Time")
        c.drawString(490, 768, time_text)


def _table(c, band, headings, rows, per_hundred_note, watermark):
    if watermark:
        _watermark(c)
    _band_line(c, band, 750)
    _headings(c, headings)
    c.setFont("Helvetica-Bold", 8)
    c.drawString(70, HEADING_BASELINE - 4, "CURRENCY")
    bottom = _rows(c, rows)
    _notes(c, bottom - 10, per_hundred_note)


def _with_creation_date(data, creation_date):
    """The document with its CreationDate set to "D:" + creation_date, or removed when None."""
    with pikepdf.open(io.BytesIO(data)) as pdf:
        if creation_date is None:
            if "/CreationDate" in pdf.docinfo:
                del pdf.docinfo["/CreationDate"]
        else:
            pdf.docinfo["/CreationDate"] = "D:" + creation_date
        out = io.BytesIO()
        pdf.save(out)
        return out.getvalue()


def forex_sheet(title="SBI FOREX CARD RATES", date_text="30-08-2024", time_text="9:20 AM",
                creation_date="20240830092544+05'30'", headings=None, rows=None,
                per_hundred_note=PER_HUNDRED_NOTE, rates_on_page_2=False, band=REFERENCE_BAND, watermark=True):
    """A rate sheet as PDF bytes. With rates_on_page_2 the first page holds the table for small
    transactions and the reference table follows on page 2 (only page 1 has title and date)."""
    headings = HEADINGS if headings is None else headings
    rows = ROWS if rows is None else rows
    buffer = io.BytesIO()
    c = canvas.Canvas(buffer, pagesize=PAGE, invariant=1)
    _top(c, title, date_text, time_text)
    if rates_on_page_2:
        _table(c, SMALL_BAND, headings, SMALL_ROWS, per_hundred_note, watermark)
        c.showPage()
    _table(c, band, headings, rows, per_hundred_note, watermark)
    c.save()
    return _with_creation_date(buffer.getvalue(), creation_date)


def scanned_sheet():
    """A re-printed sheet: the same page drawn only as shapes, with no text at all."""
    buffer = io.BytesIO()
    c = canvas.Canvas(buffer, pagesize=PAGE, invariant=1)
    for r in range(30):
        for i in range(9):
            c.rect(TABLE_LEFT - 60 + i * COLUMN_WIDTH, 700 - r * 18, COLUMN_WIDTH, 18)
            c.rect(TABLE_LEFT - 40 + i * COLUMN_WIDTH, 704 - r * 18, 20, 8, fill=1)
    c.save()
    return _with_creation_date(buffer.getvalue(), "20240906094327+05'30'")
