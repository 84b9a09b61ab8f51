"""Hostile workbooks: zip and deflate bombs, XML entity, nesting and attribute attacks,
oversized shared-string tables, parts listed as many sheets, far-flung and repeated cells, and
broken compound documents and BIFF records.

`attacks()` yields (category, name, stated format, bytes)."""
import struct

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT / "tests" / "python")]

from builders.workbooks import brt, varint, wide  # noqa: E402
from containers import (MB, Part, biff_record, biff_workbook, compound_file, label, label_sst, number,
                        repeated_part, zip_archive)

# The first cell of every attack names a bank, so that detection hands the workbook to a reader.
MARKER = "HDFC BANK LTD"
XLSX_FORMAT, XLSB_FORMAT, ODS_FORMAT, XLS_FORMAT = "cc-axis", "cc-hdfc", "ba-icici", "ba-hdfc"

MAIN_NS = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL_NS = b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL_TYPE = b"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def relationships(items):
    body = b"".join(b'<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (rid, REL_TYPE, kind, target)
                    for rid, kind, target in items)
    return (b'<?xml version="1.0" encoding="UTF-8"?><Relationships '
            b'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + body + b"</Relationships>")


def xlsx(sheet_parts, shared=None, styles=None, workbook=None, listed=None, extra_parts=()):
    """An xlsx package. `sheet_parts` are Parts named xl/worksheets/...; `listed` may list
    (sheet name, part target) pairs other than one per part."""
    targets = [p.name.decode().removeprefix("xl/") for p in sheet_parts]
    listed = listed or [(f"Sheet{i + 1}".encode(), t.encode()) for i, t in enumerate(targets)]
    rel_items, sheet_xml = [], []
    seen = {}
    for i, (name, target) in enumerate(listed):
        rid = seen.get(target)
        if rid is None:
            rid = b"rId%d" % (len(seen) + 10)
            seen[target] = rid
            rel_items.append((rid, b"worksheet", target))
        sheet_xml.append(b'<sheet name="%s" sheetId="%d" r:id="%s"/>' % (name, i + 1, rid))
    if shared is not None:
        rel_items.append((b"rIdS", b"sharedStrings", b"sharedStrings.xml"))
    if styles is not None:
        rel_items.append((b"rIdT", b"styles", b"styles.xml"))
    book = workbook or (b'<?xml version="1.0" encoding="UTF-8"?><workbook %s %s><sheets>%s</sheets></workbook>'
                        % (MAIN_NS, REL_NS, b"".join(sheet_xml)))
    parts = [Part("[Content_Types].xml", b'<?xml version="1.0"?><Types '
                  b'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
             Part("_rels/.rels", relationships([(b"rId1", b"officeDocument", b"xl/workbook.xml")])),
             Part("xl/workbook.xml", book),
             Part("xl/_rels/workbook.xml.rels", relationships(rel_items))]
    if shared is not None:
        parts.append(shared if isinstance(shared, Part) else Part("xl/sharedStrings.xml", shared))
    if styles is not None:
        parts.append(styles if isinstance(styles, Part) else Part("xl/styles.xml", styles))
    return zip_archive(parts + list(sheet_parts) + list(extra_parts))


def sheet_xml(rows_xml):
    return b'<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (
        MAIN_NS, rows_xml)


MARKER_ROW = b'<row r="1"><c r="A1" t="inlineStr"><is><t>' + MARKER.encode() + b"</t></is></c></row>"
SHEET_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?><worksheet ' + MAIN_NS + b"><sheetData>" + MARKER_ROW)
SHEET_TAIL = b"</sheetData></worksheet>"


def sheet(name, rows_xml=b""):
    return Part(name, sheet_xml(MARKER_ROW + rows_xml))


def big_sheet(name, piece, total, head=SHEET_HEAD, tail=SHEET_TAIL):
    return repeated_part(name, head, piece, tail, total)


# --- xlsx -----------------------------------------------------------------------------------

def xlsx_part_past_bound():
    return xlsx([big_sheet("xl/worksheets/sheet1.xml", b" ", 600 * MB)])


def xlsx_cells_fill_part():
    row = b"<row>" + b"<c><v>1</v></c>" * 100 + b"</row>"
    return xlsx([big_sheet("xl/worksheets/sheet1.xml", row, 62 * MB)])


def xlsx_string_cells_fill_part():
    row = b"<row>" + b'<c t="inlineStr"><is><t>abcdefghijklmnopqrstuvwx</t></is></c>' * 40 + b"</row>"
    return xlsx([big_sheet("xl/worksheets/sheet1.xml", row, 62 * MB)])


def xlsx_giant_inline_string():
    head = SHEET_HEAD + b'<row r="2"><c r="A2" t="inlineStr"><is><t>'
    return xlsx([big_sheet("xl/worksheets/sheet1.xml", b"A", 62 * MB, head=head,
                           tail=b"</t></is></c></row>" + SHEET_TAIL)])


def shared_strings_part(head_items, piece, total, count=None):
    count_attr = b' count="%d" uniqueCount="%d"' % (count, count) if count is not None else b""
    head = b'<?xml version="1.0" encoding="UTF-8"?><sst %s%s>%s' % (MAIN_NS, count_attr, head_items)
    return repeated_part("xl/sharedStrings.xml", head, piece, b"</sst>", total)


def shared_first_cell():
    return b'<row r="1"><c r="A1" t="s"><v>0</v></c></row>'


def xlsx_giant_shared_string():
    """One 120 MB shared string shown in the first cell, where detection reads."""
    shared = repeated_part("xl/sharedStrings.xml", b'<?xml version="1.0"?><sst %s><si><t>HDFC BANK LTD ' % MAIN_NS,
                           b"A", b"</t></si></sst>", 62 * MB)
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(shared_first_cell()))], shared=shared)


def xlsx_shared_string_many_cells():
    """A 1 MB shared string shown in 20,000 cells."""
    shared = repeated_part("xl/sharedStrings.xml", b'<?xml version="1.0"?><sst %s><si><t>HDFC BANK LTD ' % MAIN_NS,
                           b"B", b"</t></si></sst>", MB)
    rows = b"".join(b'<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r) for r in range(1, 20_001))
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(rows))], shared=shared)


def xlsx_many_empty_shared_strings():
    shared = shared_strings_part(b"<si><t>HDFC BANK LTD</t></si>", b"<si/>", 62 * MB, count=4294967295)
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(shared_first_cell()))], shared=shared)


def xlsx_many_short_shared_strings():
    shared = shared_strings_part(b"<si><t>HDFC BANK LTD</t></si>", b"<si><t>x</t></si>", 62 * MB)
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(shared_first_cell()))], shared=shared)


def xlsx_many_big_parts():
    row = b"<row>" + b"<c><v>1</v></c>" * 10 + b"</row>"
    return xlsx([big_sheet("xl/worksheets/sheet%d.xml" % i, row + b" " * 4000, 62 * MB) for i in range(1, 9)])


def xlsx_part_listed_many_times():
    rows = b"".join(b"<row>" + b"<c><v>%d</v></c>" % r * 10 + b"</row>" for r in range(5000))
    part = sheet("xl/worksheets/sheet1.xml", rows)
    listed = [(b"S%d" % i, b"worksheets/sheet1.xml") for i in range(1000)]
    return xlsx([part], listed=listed)


def xlsx_many_listed_missing_sheets():
    listed = [(b"S%d" % i, b"worksheets/missing%d.xml" % i) for i in range(100_000)]
    return xlsx([sheet("xl/worksheets/sheet1.xml")], listed=[(b"First", b"worksheets/sheet1.xml")] + listed)


def billion_laughs(root):
    entities = [b'<!ENTITY lol0 "lolololololololololol">']
    entities += [b'<!ENTITY lol%d "%s">' % (i, b"&lol%d;" % (i - 1) * 10) for i in range(1, 10)]
    return (b'<?xml version="1.0"?><!DOCTYPE %s [' % root + b"".join(entities) + b"]>")


def xlsx_entity_expansion():
    doc = (billion_laughs(b"worksheet") + b"<worksheet %s><sheetData>" % MAIN_NS + MARKER_ROW
           + b'<row r="2"><c r="A2" t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>')
    shared = billion_laughs(b"sst") + b"<sst %s><si><t>&lol9;</t></si></sst>" % MAIN_NS
    return xlsx([Part("xl/worksheets/sheet1.xml", doc)], shared=shared)


def xlsx_external_entity():
    doc = (b'<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///dev/zero">]>'
           b"<worksheet %s><sheetData>" % MAIN_NS + MARKER_ROW
           + b'<row r="2"><c r="A2" t="inlineStr"><is><t>&x;</t></is></c></row></sheetData></worksheet>')
    return xlsx([Part("xl/worksheets/sheet1.xml", doc)])


def xlsx_deep_nesting():
    depth = 3_000_000
    head = SHEET_HEAD + b'<row r="2"><c r="A2" t="inlineStr"><is><t>x</t>'
    return xlsx([repeated_part("xl/worksheets/sheet1.xml", head, b"<a>", b"</is></c></row>" + SHEET_TAIL,
                               depth * 3)])


def xlsx_deep_nesting_shared():
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(shared_first_cell()))],
                shared=repeated_part("xl/sharedStrings.xml", b'<?xml version="1.0"?><sst %s><si>' % MAIN_NS,
                                     b"<r>", b"</si></sst>", 30 * MB))


def xlsx_attribute_flood():
    head = SHEET_HEAD + b'<row r="2" '
    return xlsx([repeated_part("xl/worksheets/sheet1.xml", head, b'a="1" ', b"/>" + SHEET_TAIL, 62 * MB)])


def xlsx_far_cells():
    rows = b'<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>'
    return xlsx([sheet("xl/worksheets/sheet1.xml", rows)])


def xlsx_huge_row_numbers():
    rows = b"".join(b'<row r="%d"><c><v>1</v></c></row>' % r for r in (4294967295, 18446744073709551615, 99999999999))
    rows += b'<row><c r="ZZZZ99999999999"><v>1</v></c><c r="A0"><v>2</v></c></row>'
    return xlsx([sheet("xl/worksheets/sheet1.xml", rows)])


def xlsx_repeated_refs():
    """The same cell written ten million times."""
    head = SHEET_HEAD + b'<row r="2">'
    return xlsx([repeated_part("xl/worksheets/sheet1.xml", head, b'<c r="B2"><v>1</v></c>', b"</row>" + SHEET_TAIL,
                               62 * MB)])


def xlsx_styles_flood():
    styles = repeated_part("xl/styles.xml", b'<?xml version="1.0"?><styleSheet %s><cellXfs>' % MAIN_NS,
                           b'<xf numFmtId="14"/>', b"</cellXfs></styleSheet>", 62 * MB)
    return xlsx([sheet("xl/worksheets/sheet1.xml", b'<row r="2"><c r="A2" s="900000"><v>45000</v></c></row>')],
                styles=styles)


def xlsx_number_format_flood():
    code = b"y" * (4 * MB)
    styles = (b'<?xml version="1.0"?><styleSheet %s><numFmts><numFmt numFmtId="200" formatCode="%s"/></numFmts>'
              b'<cellXfs><xf numFmtId="200"/></cellXfs></styleSheet>' % (MAIN_NS, code))
    return xlsx([sheet("xl/worksheets/sheet1.xml", b'<row r="2"><c r="A2" s="0"><v>45000</v></c></row>')],
                styles=styles)


def xlsx_relationship_flood():
    items = [(b"rId%d" % i, b"worksheet", b"worksheets/sheet1.xml") for i in range(200_000)]
    parts = [Part("[Content_Types].xml", b"<Types/>"),
             Part("_rels/.rels", relationships([(b"rId1", b"officeDocument", b"xl/workbook.xml")])),
             Part("xl/workbook.xml", b'<workbook %s %s><sheets><sheet name="A" sheetId="1" r:id="rId5"/></sheets>'
                  b"</workbook>" % (MAIN_NS, REL_NS)),
             Part("xl/_rels/workbook.xml.rels", relationships(items)),
             sheet("xl/worksheets/sheet1.xml")]
    return zip_archive(parts)


def xlsx_many_entries():
    parts = [Part("junk/%d.bin" % i, b"") for i in range(100_000)]
    return xlsx([sheet("xl/worksheets/sheet1.xml")], extra_parts=parts)


def xlsx_lying_sizes():
    """The headers claim a 100-byte sheet; it inflates to 600 MB."""
    bomb = big_sheet("xl/worksheets/sheet1.xml", b" ", 600 * MB)
    data = xlsx([bomb])
    return data.replace(struct.pack("<I", bomb.size), struct.pack("<I", 100))


def xlsx_cells_with_large_texts():
    text = b"T" * (2 * MB)
    rows = b"".join(b'<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c></row>' % (r, r, text)
                    for r in range(2, 10))
    return xlsx([Part("xl/worksheets/sheet1.xml", sheet_xml(MARKER_ROW + rows * 8))])


# --- xlsb -----------------------------------------------------------------------------------

def xlsb(sheet_parts, strings=None, listed=None):
    targets = [p.name.decode().removeprefix("xl/") for p in sheet_parts]
    listed = listed or [(f"Sheet{i + 1}", t) for i, t in enumerate(targets)]
    rel_items, book, seen = [], b"", {}
    for name, target in listed:
        rid = seen.get(target)
        if rid is None:
            rid = "rId%d" % (len(seen) + 10)
            seen[target] = rid
            rel_items.append((rid.encode(), b"worksheet", target.encode()))
        book += brt(0x9C, struct.pack("<II", 0, len(book)) + wide(rid) + wide(name))
    if strings is not None:
        rel_items.append((b"rIdS", b"sharedStrings", b"sharedStrings.bin"))
    parts = [Part("[Content_Types].xml", b"<Types/>"),
             Part("_rels/.rels", relationships([(b"rId1", b"officeDocument", b"xl/workbook.bin")])),
             Part("xl/workbook.bin", book),
             Part("xl/_rels/workbook.bin.rels", relationships(rel_items))]
    if strings is not None:
        parts.append(strings)
    return zip_archive(parts + list(sheet_parts))


def xlsb_marker_rows():
    return (brt(0x00, struct.pack("<I", 0) + b"\x00" * 13)
            + brt(0x06, struct.pack("<II", 0, 0) + wide(MARKER)))


def xlsb_sheet(name, records=b""):
    return Part(name, xlsb_marker_rows() + records)


def xlsb_many_strings():
    item = brt(0x13, b"\x00" + wide(""))
    return xlsb([xlsb_sheet("xl/worksheets/sheet1.bin")],
                strings=repeated_part("xl/sharedStrings.bin", b"", item, b"", 62 * MB))


def xlsb_giant_string():
    head = varint(0x13, 2) + varint(1 + 4 + 62 * MB, 4) + b"\x00" + struct.pack("<I", 62 * MB)
    return xlsb([xlsb_sheet("xl/worksheets/sheet1.bin", brt(0x07, struct.pack("<III", 1, 0, 0)))],
                strings=repeated_part("xl/sharedStrings.bin", head, b"A\x00", b"", len(head) + 62 * MB))


def xlsb_many_cells():
    rk = brt(0x0D, struct.pack("<II", 0, 2))  # short RK cells, one after another in a row
    row = brt(0x00, struct.pack("<I", 5) + b"\x00" * 13)
    return xlsb([repeated_part("xl/worksheets/sheet1.bin", xlsb_marker_rows() + row, rk, b"", 62 * MB)])


def xlsb_far_cells():
    records = brt(0x00, struct.pack("<I", 0xFFFFFFFE) + b"\x00" * 13) + brt(0x02, struct.pack("<III", 0xFFFFFFF0, 0, 2))
    return xlsb([xlsb_sheet("xl/worksheets/sheet1.bin", records)])


def xlsb_listed_many_times():
    rows = b"".join(brt(0x00, struct.pack("<I", r) + b"\x00" * 13) + brt(0x0D, struct.pack("<II", 0, 2)) * 10
                    for r in range(1, 5000))
    return xlsb([xlsb_sheet("xl/worksheets/sheet1.bin", rows)],
                listed=[(f"S{i}", "worksheets/sheet1.bin") for i in range(1000)])


def xlsb_lying_record_sizes():
    records = varint(0x06, 2) + varint(0x0FFFFFFF, 4) + b"\x00" * 64
    return xlsb([xlsb_sheet("xl/worksheets/sheet1.bin", records)])


# --- ods ------------------------------------------------------------------------------------

ODS_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?><office:document-content '
            b'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            b'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            b'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
            b'<table:table table:name="Sheet1"><table:table-row><table:table-cell office:value-type="string">'
            b"<text:p>" + MARKER.encode() + b"</text:p></table:table-cell></table:table-row>")
ODS_TAIL = b"</table:table></office:spreadsheet></office:body></office:document-content>"


def ods(content):
    mime = Part("mimetype", b"application/vnd.oasis.opendocument.spreadsheet")
    body = content if isinstance(content, Part) else Part("content.xml", content)
    return zip_archive([mime, body])


def ods_cell(text=b"1"):
    return b'<table:table-cell office:value-type="float" office:value="%s"/>' % text


def ods_repeated_rows():
    """A million rows, each repeated and each with one value."""
    row = b'<table:table-row table:number-rows-repeated="1000000">' + ods_cell() + b"</table:table-row>"
    return ods(ODS_HEAD + row + ODS_TAIL)


def ods_repeated_block():
    row = (b'<table:table-row table:number-rows-repeated="1048576"><table:table-cell '
           b'table:number-columns-repeated="16384" office:value-type="float" office:value="1"/></table:table-row>')
    return ods(ODS_HEAD + row + ODS_TAIL)


def ods_many_repeated_rows():
    """Row after row repeated a hundred times, each with a value: each row alone is small."""
    row = (b'<table:table-row table:number-rows-repeated="100"><table:table-cell office:value-type="string">'
           b"<text:p>abc</text:p></table:table-cell></table:table-row>")
    return ods(repeated_part("content.xml", ODS_HEAD, row, ODS_TAIL, 20 * MB))


def ods_repeated_spaces():
    cell = (b'<table:table-row><table:table-cell office:value-type="string"><text:p>'
            + b'<text:s text:c="1000000000"/>' * 100_000 + b"</text:p></table:table-cell></table:table-row>")
    return ods(ODS_HEAD + cell + ODS_TAIL)


def ods_deep_spans():
    head = ODS_HEAD + b'<table:table-row><table:table-cell office:value-type="string"><text:p>'
    return ods(repeated_part("content.xml", head, b"<text:span>", b"x</text:p></table:table-cell></table:table-row>"
                             + ODS_TAIL, 40 * MB))


def ods_deep_row_groups():
    head = ODS_HEAD
    return ods(repeated_part("content.xml", head, b"<table:table-row-group>", ODS_TAIL, 40 * MB))


def ods_content_bomb():
    return ods(repeated_part("content.xml", ODS_HEAD, b" ", ODS_TAIL, 800 * MB))


def ods_giant_cell():
    head = ODS_HEAD + b'<table:table-row><table:table-cell office:value-type="string"><text:p>'
    return ods(repeated_part("content.xml", head, b"A", b"</text:p></table:table-cell></table:table-row>"
                             + ODS_TAIL, 62 * MB))


def ods_many_tables():
    table = b'<table:table table:name="T"><table:table-row>' + ods_cell() + b"</table:table-row></table:table>"
    head = ODS_HEAD + ODS_TAIL[:len(b"</table:table>")]
    return ods(repeated_part("content.xml", head, table, ODS_TAIL[len(b"</table:table>"):], 62 * MB))


def ods_entity_expansion():
    return ods(billion_laughs(b"office:document-content") + ODS_HEAD[len(b'<?xml version="1.0" encoding="UTF-8"?>'):]
               + b'<table:table-row><table:table-cell office:value-type="string"><text:p>&lol9;</text:p>'
               b"</table:table-cell></table:table-row>" + ODS_TAIL)


# --- xls ------------------------------------------------------------------------------------

def xls_marker_sheet(extra=b""):
    return label(0, 0, MARKER.encode()) + extra


def xls(records=b"", sst=None, globals_extra=b"", sheets=None, patch=None):
    return compound_file(biff_workbook(sheets or [(b"Sheet1", xls_marker_sheet(records))],
                                       globals_extra=globals_extra, sst=sst), patch=patch)


def patch_fat_loop(header, fat, directory):
    struct.pack_into("<I", fat, 0, 0)  # sector 0 follows itself


def patch_difat_loop(header, fat, directory):
    struct.pack_into("<III", header, 0x44, 0, 0xFFFFFF, 0)  # first DIFAT sector 0, a huge count
    struct.pack_into("<I", header, 0x2C, 0x7FFFFFFF)


def patch_directory_cycle(header, fat, directory):
    struct.pack_into("<III", directory, 128 + 0x44, 1, 1, 1)  # the stream is its own sibling and child


def patch_size_claim(header, fat, directory):
    struct.pack_into("<Q", directory, 128 + 0x78, 0xFFFFFFFF)


def patch_sector_shift(header, fat, directory):
    struct.pack_into("<H", header, 0x1E, 30)


def patch_mini_stream(header, fat, directory):
    struct.pack_into("<IQ", directory, 128 + 0x74, 0, 100)  # a small stream lives in the mini stream
    struct.pack_into("<IQ", directory, 0x74, 0, 0xFFFFFFFF)  # whose chain is the whole file, claimed 4 GB
    struct.pack_into("<II", header, 0x3C, 0, 0xFFFFFF)       # and whose allocation table starts at sector 0


def xls_fat_loop():
    return xls(patch=patch_fat_loop)


def xls_difat_loop():
    return xls(patch=patch_difat_loop)


def xls_directory_cycle():
    return xls(patch=patch_directory_cycle)


def xls_size_claim():
    return xls(patch=patch_size_claim)


def xls_sector_shift():
    return xls(patch=patch_sector_shift)


def xls_mini_stream():
    return xls(patch=patch_mini_stream)


def xls_sst_count_lie():
    sst = biff_record(0x00FC, struct.pack("<II", 0xFFFFFFFF, 0xFFFFFFFF) + b"\x01\x00\x00x")
    return xls(globals_extra=sst)


def xls_many_empty_strings():
    """Three million empty shared strings, each three bytes."""
    count = 3_000_000
    body = struct.pack("<II", count, count) + b"\x00\x00\x00" * count
    sst = biff_record(0x00FC, body[:8224])
    rest = body[8224:]
    while rest:
        sst += biff_record(0x003C, rest[:8223])
        rest = rest[8223:]
    return xls(globals_extra=sst)


def xls_continue_flood():
    sst = biff_record(0x00FC, struct.pack("<II", 1, 1) + b"\x10\x00\x00") + biff_record(0x003C, b"\x00") * 2_000_000
    return xls(globals_extra=sst)


def xls_sheet_listed_many_times(copies=1000):
    """One sheet substream that the globals list a thousand times."""
    rows = b"".join(number(r, c, 1.0) for r in range(1, 3000) for c in range(5))
    stream = biff_workbook([(b"S", xls_marker_sheet(rows))])
    at = stream.index(struct.pack("<HH", 0x0085, 8 + 1))
    size = 4 + 8 + 1
    offset = struct.unpack_from("<I", stream, at + 4)[0] + size * (copies - 1)
    listed = stream[at:at + 4] + struct.pack("<I", offset) + stream[at + 8:at + size]
    return compound_file(stream[:at] + listed * copies + stream[at + size:])


def xls_dimensions_claim():
    dims = biff_record(0x0200, struct.pack("<IIHHH", 0, 0xFFFFFFFF, 0, 0xFFFF, 0))
    return xls(dims)


def xls_label_length_lie():
    bad = biff_record(0x0204, struct.pack("<HHHHB", 1, 0, 15, 65535, 1) + b"x\x00")
    return xls(bad * 1000)


def xls_far_mulrk():
    item = struct.pack("<HI", 15, 2) * 200
    records = b"".join(biff_record(0x00BD, struct.pack("<HH", r, 65000) + item + struct.pack("<H", 65535))
                       for r in range(0, 65535, 7))
    return xls(records)


def xls_many_cells():
    records = b"".join(number(r, c, 1.0) for r in range(1, 65536) for c in range(0, 255, 8))
    return xls(records)


def xls_nested_bof():
    bof = biff_record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0020, 0, 0, 0, 0))
    return xls(bof * 500_000)


def xls_pending_string_flood():
    formula = biff_record(0x0006, struct.pack("<HHH", 1, 1, 15) + b"\x00\x00\x00\x00\x00\x00\xff\xff" + b"\x00" * 8)
    string = biff_record(0x0207, struct.pack("<HB", 8000, 0) + b"S" * 8000)
    return xls((formula + string) * 2000)


def xls_sst_labels():
    sst = [b"%d" % i for i in range(20)]
    records = b"".join(label_sst(r, c, (r * 7 + c) % 20) for r in range(1, 60_000) for c in range(4))
    return xls(records, sst=sst)


ATTACKS = {
    "xlsx": [xlsx_part_past_bound, xlsx_cells_fill_part, xlsx_string_cells_fill_part, xlsx_giant_inline_string,
             xlsx_giant_shared_string, xlsx_shared_string_many_cells, xlsx_many_empty_shared_strings,
             xlsx_many_short_shared_strings, xlsx_many_big_parts, xlsx_part_listed_many_times,
             xlsx_many_listed_missing_sheets, xlsx_entity_expansion, xlsx_external_entity, xlsx_deep_nesting,
             xlsx_deep_nesting_shared, xlsx_attribute_flood, xlsx_far_cells, xlsx_huge_row_numbers,
             xlsx_repeated_refs, xlsx_styles_flood, xlsx_number_format_flood, xlsx_relationship_flood,
             xlsx_many_entries, xlsx_lying_sizes, xlsx_cells_with_large_texts],
    "xlsb": [xlsb_many_strings, xlsb_giant_string, xlsb_many_cells, xlsb_far_cells, xlsb_listed_many_times,
             xlsb_lying_record_sizes],
    "ods": [ods_repeated_rows, ods_repeated_block, ods_many_repeated_rows, ods_repeated_spaces, ods_deep_spans,
            ods_deep_row_groups, ods_content_bomb, ods_giant_cell, ods_many_tables, ods_entity_expansion],
    "xls": [xls_fat_loop, xls_difat_loop, xls_directory_cycle, xls_size_claim, xls_sector_shift, xls_mini_stream,
            xls_sst_count_lie, xls_many_empty_strings, xls_continue_flood, xls_sheet_listed_many_times,
            xls_dimensions_claim, xls_label_length_lie, xls_far_mulrk, xls_many_cells, xls_nested_bof,
            xls_pending_string_flood, xls_sst_labels],
}
FORMATS = {"xlsx": XLSX_FORMAT, "xlsb": XLSB_FORMAT, "ods": ODS_FORMAT, "xls": XLS_FORMAT}


def attacks():
    for kind, makers in ATTACKS.items():
        for make in makers:
            yield f"workbook-{kind}", make.__name__, FORMATS[kind], make()
