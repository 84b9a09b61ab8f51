"""Builders of real workbooks for the workbook reader tests.

A workbook is described once, as a list of `SheetLayout`, and written as .xls (xlwt), .xlsx
(openpyxl), .ods (odfpy) or .xlsb (our own minimal BIFF12 writer: no package writes it).
Cell values are None (empty), float, bool, str, `Rich` (text in styled runs), `Error`,
`datetime.datetime`, or `STYLED_BLANK` (a formatted cell with no value).
"""
import datetime
import struct
import zipfile
from dataclasses import dataclass, field


@dataclass(frozen=True)
class Error:
    code: str  # "#DIV/0!", "#N/A", ...


@dataclass(frozen=True)
class Rich:
    runs: tuple  # plain texts, written as alternately bold and plain runs

    @property
    def text(self):
        return "".join(self.runs)


STYLED_BLANK = object()


@dataclass
class SheetLayout:
    name: str
    rows: list  # rows of cell values, placed from `origin`
    origin: tuple = (0, 0)  # (row, column) of rows[0][0]
    styled_blanks: list = field(default_factory=list)  # absolute (row, column) cells


def cells(layout):
    """(row, column, value) for every cell of the layout that is not None."""
    r0, c0 = layout.origin
    for r, row in enumerate(layout.rows):
        for c, value in enumerate(row):
            if value is not None:
                yield r0 + r, c0 + c, value
    for r, c in layout.styled_blanks:
        yield r, c, STYLED_BLANK


ERROR_CODES = {"#NULL!": 0x00, "#DIV/0!": 0x07, "#VALUE!": 0x0F, "#REF!": 0x17,
               "#NAME?": 0x1D, "#NUM!": 0x24, "#N/A": 0x2A}
DATE_FORMAT = "yyyy-mm-dd hh:mm"


# --- legacy Excel (xlwt) ---------------------------------------------------------------

def write_xls(path, layouts, dates_1904=False):
    import xlwt

    book = xlwt.Workbook()
    book.dates_1904 = dates_1904
    date_style = xlwt.easyxf(num_format_str=DATE_FORMAT)
    money_style = xlwt.easyxf(num_format_str="#,##0.00")
    fill_style = xlwt.easyxf("pattern: pattern solid, fore_colour yellow")
    bold = xlwt.easyfont("bold true")
    for layout in layouts:
        sheet = book.add_sheet(layout.name)
        for r, c, value in cells(layout):
            if value is STYLED_BLANK:
                sheet.write(r, c, None, fill_style)
            elif isinstance(value, Error):
                sheet.row(r).set_cell_error(c, ERROR_CODES[value.code])
            elif isinstance(value, Rich):
                runs = [(t, bold) if i % 2 == 0 else t for i, t in enumerate(value.runs)]
                sheet.write_rich_text(r, c, runs)
            elif isinstance(value, datetime.datetime):
                sheet.write(r, c, value, date_style)
            elif isinstance(value, float) and c % 2:
                sheet.write(r, c, value, money_style)  # a number format that is no date
            else:
                sheet.write(r, c, value)
    book.save(str(path))


# --- Office Open XML (openpyxl) ----------------------------------------------------------

def write_xlsx(path, layouts, dates_1904=False):
    import openpyxl
    from openpyxl.cell.rich_text import CellRichText, TextBlock
    from openpyxl.cell.text import InlineFont
    from openpyxl.styles import PatternFill
    from openpyxl.utils.datetime import CALENDAR_MAC_1904

    book = openpyxl.Workbook()
    book.remove(book.active)
    if dates_1904:
        book.epoch = CALENDAR_MAC_1904
    fill = PatternFill("solid", fgColor="FFFF00")
    for layout in layouts:
        sheet = book.create_sheet(layout.name)
        for r, c, value in cells(layout):
            cell = sheet.cell(row=r + 1, column=c + 1)
            if value is STYLED_BLANK:
                cell.fill = fill
            elif isinstance(value, Error):
                cell.value = value.code
                cell.data_type = "e"
            elif isinstance(value, Rich):
                cell.value = CellRichText(*[TextBlock(InlineFont(b=i % 2 == 0), t)
                                            for i, t in enumerate(value.runs)])
            elif isinstance(value, datetime.datetime):
                cell.value = value
                cell.number_format = DATE_FORMAT
            else:
                cell.value = value
                if isinstance(value, float) and c % 2:
                    cell.number_format = "#,##0.00"
    book.save(str(path))


# --- OpenDocument (odfpy) ----------------------------------------------------------------

def write_ods(path, layouts):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableCell, TableRow
    from odf.text import P, Span

    doc = OpenDocumentSpreadsheet()
    for layout in layouts:
        table = Table(name=layout.name)
        grid = {(r, c): v for r, c, v in cells(layout)}
        height = max((r for r, _ in grid), default=-1) + 1
        width = max((c for _, c in grid), default=-1) + 1
        for r in range(height):
            row = TableRow()
            for c in range(width):
                row.addElement(_ods_cell(grid.get((r, c)), TableCell, P, Span))
            table.addElement(row)
        # The blank rows and columns an office suite writes after the data.
        trailer = TableRow(numberrowsrepeated=1048000)
        trailer.addElement(TableCell(numbercolumnsrepeated=1024))
        table.addElement(trailer)
        doc.spreadsheet.addElement(table)
    doc.save(str(path))


def _ods_cell(value, TableCell, P, Span):
    if value is None or value is STYLED_BLANK:
        return TableCell()
    if isinstance(value, bool):
        cell = TableCell(valuetype="boolean", booleanvalue="true" if value else "false")
        cell.addElement(P(text=str(value).upper()))
    elif isinstance(value, float):
        cell = TableCell(valuetype="float", value=repr(value))
        cell.addElement(P(text=repr(value)))
    elif isinstance(value, datetime.datetime):
        cell = TableCell(valuetype="date", datevalue=value.isoformat())
        cell.addElement(P(text=value.isoformat()))
    elif isinstance(value, Error):
        cell = TableCell(formula="of:=1/0")
        cell.setAttrNS("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
                       "value-type", "error")
        cell.addElement(P(text=value.code))
    elif isinstance(value, Rich):
        cell = TableCell(valuetype="string")
        p = P()
        for i, t in enumerate(value.runs):
            if i % 2 == 0:
                p.addElement(Span(text=t))
            else:
                p.addText(t)
        cell.addElement(p)
    else:
        cell = TableCell(valuetype="string")
        for line in value.split("\n"):
            cell.addElement(P(text=line))
    return cell


# --- binary Excel (our own BIFF12 writer) --------------------------------------------------

def varint(value, max_bytes):
    out = bytearray()
    for _ in range(max_bytes):
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            break
    return bytes(out)


def brt(record_type, payload=b""):
    """One BIFF12 record: varint type, varint size, payload."""
    return varint(record_type, 2) + varint(len(payload), 4) + payload


def wide(text):
    data = text.encode("utf-16-le")
    return struct.pack("<I", len(data) // 2) + data


_XLSB_ERRORS = {**ERROR_CODES}
_EPOCH_1900 = datetime.datetime(1899, 12, 30)
_EPOCH_1904 = datetime.datetime(1904, 1, 1)


def _serial(value, dates_1904):
    delta = value - (_EPOCH_1904 if dates_1904 else _EPOCH_1900)
    return delta.days + delta.seconds / 86400


def xlsb_sheet(layout, strings, dates_1904=False):
    """The records of one worksheet part; strings go to the shared table `strings`."""
    placed = sorted(cells(layout), key=lambda t: (t[0], t[1]))
    rows = [r for r, _, _ in placed] or [0]
    cols = [c for _, c, _ in placed] or [0]
    dimension = struct.pack("<IIII", min(rows), max(rows), min(cols), max(cols))
    out = bytearray(brt(0x81) + brt(0x94, dimension) + brt(0x91))
    by_row = {}
    for r, c, value in placed:
        by_row.setdefault(r, []).append((c, value))
    for r, row in by_row.items():
        out += brt(0x00, struct.pack("<IIHHBI", r, 0, 300, 0, 0, 0))
        for c, value in row:
            out += _xlsb_cell(c, value, strings, dates_1904)
    out += brt(0x92) + brt(0x82)
    return bytes(out)


def _xlsb_cell(c, value, strings, dates_1904):
    def head(style):
        return struct.pack("<II", c, style)
    if value is STYLED_BLANK:
        return brt(0x01, head(2))
    if isinstance(value, bool):
        return brt(0x04, head(0) + bytes([value]))
    if isinstance(value, float):
        return brt(0x05, head(0) + struct.pack("<d", value))
    if isinstance(value, datetime.datetime):
        return brt(0x05, head(1) + struct.pack("<d", _serial(value, dates_1904)))
    if isinstance(value, Error):
        return brt(0x03, head(0) + bytes([_XLSB_ERRORS[value.code]]))
    text = value.text if isinstance(value, Rich) else value
    if text not in strings:
        strings.append(text)
    return brt(0x07, head(0) + struct.pack("<I", strings.index(text)))


def write_xlsb(path, layouts, dates_1904=False, sheet_parts=None):
    """Writes an .xlsb package; `sheet_parts` may replace a sheet's records by name."""
    strings = []
    parts = {}
    book = bytearray(brt(0x83) + brt(0x99, struct.pack("<II", 1 if dates_1904 else 0, 0)) + brt(0x8F))
    rels = []
    for i, layout in enumerate(layouts, start=1):
        rid = f"rId{i}"
        book += brt(0x9C, struct.pack("<II", 0, i) + wide(rid) + wide(layout.name))
        rels.append((rid, "worksheet", f"worksheets/sheet{i}.bin"))
        parts[f"xl/worksheets/sheet{i}.bin"] = (sheet_parts or {}).get(layout.name) or xlsb_sheet(layout, strings, dates_1904)
    book += brt(0x90) + brt(0x84)
    parts["xl/workbook.bin"] = bytes(book)
    sst = brt(0x9F, struct.pack("<II", len(strings), len(strings)))
    for s in strings:
        sst += brt(0x13, b"\x00" + wide(s))
    parts["xl/sharedStrings.bin"] = sst + brt(0xA0)
    rels.append((f"rId{len(layouts) + 1}", "sharedStrings", "sharedStrings.bin"))
    parts["xl/styles.bin"] = _xlsb_styles()
    rels.append((f"rId{len(layouts) + 2}", "styles", "styles.bin"))

    ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", _XLSB_CONTENT_TYPES)
        z.writestr("_rels/.rels", _rels_xml([("rId1", "officeDocument", "xl/workbook.bin")], ns))
        z.writestr("xl/_rels/workbook.bin.rels", _rels_xml(rels, ns))
        for name, data in parts.items():
            z.writestr(name, data)


def _xlsb_styles():
    # Cell formats: 0 General, 1 a custom date format (id 164), 2 General with a fill.
    out = brt(0x278) + brt(0x267, struct.pack("<I", 1))
    out += brt(0x2C, struct.pack("<H", 164) + wide(DATE_FORMAT)) + brt(0x268)
    out += brt(0x272, struct.pack("<I", 1)) + brt(0x2F, _xf(0xFFFF, 0)) + brt(0x273)
    out += brt(0x269, struct.pack("<I", 3))
    for fmt in (0, 164, 0):
        out += brt(0x2F, _xf(0, fmt))
    return out + brt(0x26A) + brt(0x279)


def _xf(parent, fmt):
    return struct.pack("<HHHHHBBHBB", parent, fmt, 0, 0, 0, 0, 0, 0, 0, 0)


def _rels_xml(rels, ns):
    items = "".join(f'<Relationship Id="{rid}" Type="{ns}/{kind}" Target="{target}"/>'
                    for rid, kind, target in rels)
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f"{items}</Relationships>")


_XLSB_CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/>'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.bin" ContentType="application/vnd.ms-excel.worksheet"/>'
    '<Override PartName="/xl/sharedStrings.bin" ContentType="application/vnd.ms-excel.sharedStrings"/>'
    '<Override PartName="/xl/styles.bin" ContentType="application/vnd.ms-excel.styles"/>'
    "</Types>")


WRITERS = {"xls": write_xls, "xlsx": write_xlsx, "xlsb": write_xlsb, "ods": write_ods}
