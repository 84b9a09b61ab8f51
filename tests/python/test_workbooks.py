"""The workbook view: every workbook kind yields the same typed grid, hostile files end in
bounded time with a clear error, and the real sample workbooks open."""
import datetime
import json
import struct
import subprocess
import zipfile

import pytest

from builders.workbooks import (STYLED_BLANK, WRITERS, Error, Rich, SheetLayout, brt, write_xls,
                                write_xlsb, write_xlsx)

UNDETECTED = "Failed to open workbook: Cannot detect file format"
MAX_CELLS = 2_000_000
NOON = datetime.datetime(2024, 1, 15, 12, 0)
MIDNIGHT = datetime.datetime(1999, 12, 31)

SUMMARY = SheetLayout(
    "Summary",
    origin=(2, 1),
    rows=[
        ["Hdfc Bank Ltd", 2.0, 0.1, 12345.67],
        [1e-7, -3.5, None, True],
        [False, Error("#DIV/0!"), Error("#N/A"), NOON],
        [MIDNIGHT, Rich(("Opening ", "Balance")), "line one\nline two", 1e15],
    ],
    styled_blanks=[(0, 0), (20, 12)],  # formatting alone never widens the range
)
DETAILS = SheetLayout("Details", rows=[["only cell"]], origin=(0, 0))

# What each kind stores for the two dates: serials (1900 system) or ISO text.
SERIALS = {NOON: ["datetime", "45306.5"], MIDNIGHT: ["datetime", "36525"]}
ISO = {NOON: ["datetime_iso", "2024-01-15T12:00:00"], MIDNIGHT: ["datetime_iso", "1999-12-31T00:00:00"]}


def expected_cell(value, dates):
    if value is None:
        return ["empty", ""]
    if isinstance(value, bool):
        return ["bool", "true" if value else "false"]
    if isinstance(value, float):
        return ["float", {2.0: "2", 1e-7: "0.0000001", 1e15: "1000000000000000"}.get(value, repr(value))]
    if isinstance(value, datetime.datetime):
        return dates[value]
    if isinstance(value, Error):
        return ["error", value.code]
    if isinstance(value, Rich):
        return ["string", value.text]
    return ["string", value]


def expected_sheet(layout, dates):
    return {"name": layout.name, "first_row": layout.origin[0], "first_col": layout.origin[1],
            "rows": [[expected_cell(v, dates) for v in row] for row in layout.rows]}


def dump(build_dir, path, head_rows=None):
    args = [str(build_dir / "dump_sheets"), str(path)]
    if head_rows is not None:
        args.append(str(head_rows))
    done = subprocess.run(args, capture_output=True, timeout=120, check=True)
    return json.loads(done.stdout)


@pytest.mark.parametrize("kind", ["xls", "xlsx", "xlsb", "ods"])
def test_each_kind_reads_the_same_grid(build_dir, tmp_path, kind):
    path = tmp_path / f"book.{kind}"
    WRITERS[kind](path, [SUMMARY, DETAILS])
    dates = ISO if kind == "ods" else SERIALS
    summary, details = expected_sheet(SUMMARY, dates), expected_sheet(DETAILS, dates)
    # Legacy Excel and OpenDocument list sheets by name, the others in workbook order.
    order = [details, summary] if kind in ("xls", "ods") else [summary, details]
    assert dump(build_dir, path)["sheets"] == order


@pytest.mark.parametrize("kind", ["xls", "xlsx", "xlsb"])
def test_1904_dates_read_as_1900_serials(build_dir, tmp_path, kind):
    path = tmp_path / f"book.{kind}"
    WRITERS[kind](path, [SheetLayout("Dates", [[NOON, MIDNIGHT, 2.0]])], dates_1904=True)
    assert dump(build_dir, path)["sheets"][0]["rows"] == [
        [SERIALS[NOON], SERIALS[MIDNIGHT], ["float", "2"]]]


def test_head_text_of_first_sheet(build_dir, tmp_path):
    path = tmp_path / "book.xls"
    layout = SheetLayout("A", [["  Hdfc Bank Ltd  ", 12345.0, None], ["straße", "x\x00y", " "]])
    write_xls(path, [layout, SheetLayout("B", [["never seen"]])])
    assert dump(build_dir, path, 40)["head"] == "HDFC BANK LTD\n12345\nSTRASSE\nXY\n"
    assert dump(build_dir, path, 1)["head"] == "HDFC BANK LTD\n12345\n"
    assert dump(build_dir, path, 0)["head"] == ""


def test_xlsx_named_xls_opens(build_dir, tmp_path):
    path = tmp_path / "statement.xls"
    write_xlsx(path, [DETAILS])
    assert dump(build_dir, path)["sheets"][0]["rows"] == [[["string", "only cell"]]]


@pytest.mark.parametrize("content", [
    b"", b"Date,Narration,Amount\n01/01/2024,UPI,100\n", b"%PDF-1.4\n%\xe2\xe3\n1 0 obj\n",
    b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(600), b"PK\x03\x04" + bytes(100),
])
def test_bytes_no_reader_opens(build_dir, tmp_path, content):
    path = tmp_path / "input.bin"
    path.write_bytes(content)
    assert dump(build_dir, path) == {"error": UNDETECTED}


def test_zip_of_other_documents_is_no_workbook(build_dir, tmp_path):
    path = tmp_path / "other.zip"
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.text")
        z.writestr("content.xml", "<office:document-content/>")
    assert dump(build_dir, path) == {"error": UNDETECTED}


def test_sample_workbooks_open(build_dir, samples):
    icici = dump(build_dir, samples / "bank-xls" / "icici_detailed_statement_opTransactionHistory_anonymised.xls", 40)
    sheet = icici["sheets"][0]
    assert sheet["name"] == "OpTransactionHistory"
    assert (sheet["first_row"], sheet["first_col"], len(sheet["rows"]), len(sheet["rows"][0])) == (1, 1, 50, 8)
    assert [c[1] for c in sheet["rows"][12]] == [
        "1", "01/01/2025", "01/01/2025", "-", "APY_dsfag         ", "824.00", "0.0", "154841.51"]
    assert "DETAILED STATEMENT\n" in icici["head"]

    sbi = dump(build_dir, samples / "bank-xls" / "sbi_account_statement_trimmed_paisa.xlsx")
    rows = sbi["sheets"][0]["rows"]
    assert [c[1] for c in rows[0]] == ["Txn Date", "Value Date", "Description", "Ref No./Cheque No.",
                                      "Debit", "Credit", "Balance"]
    assert rows[1][0] == ["datetime", "44877"] and rows[1][4] == ["float", "250"]


# --- hostile input -----------------------------------------------------------------------

class Compound:
    """The layout of a small compound document as xlwt writes it, for targeted damage."""

    def __init__(self, data):
        self.data = bytearray(data)
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < 0xFFFFFFFA]
        self.fat_offsets = [self.offset(s) + 4 * i for s in fat_sectors for i in range(self.sector_size // 4)]
        self.dir_offset = self.offset(struct.unpack_from("<I", data, 0x30)[0])

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def fat(self, sector, value=None):
        if value is not None:
            struct.pack_into("<I", self.data, self.fat_offsets[sector], value)
        return struct.unpack_from("<I", self.data, self.fat_offsets[sector])[0]

    def entry(self, index):
        return self.dir_offset + 128 * index

    def workbook_start(self):
        for i in range(4):
            name = bytes(self.data[self.entry(i):self.entry(i) + 16]).decode("utf-16-le")
            if name.startswith("Workbook"):
                return struct.unpack_from("<I", self.data, self.entry(i) + 0x74)[0]
        raise AssertionError("no workbook stream")

    def records(self):
        """(file offset, type, length) of the workbook stream's records; xlwt writes the
        stream in consecutive sectors."""
        pos = self.offset(self.workbook_start())
        while pos + 4 <= len(self.data):
            rtype, length = struct.unpack_from("<HH", self.data, pos)
            yield pos, rtype, length
            if rtype == 0 and length == 0:
                return
            pos += 4 + length


def xls_bytes(tmp_path, layouts):
    path = tmp_path / "source.xls"
    write_xls(path, layouts)
    return path.read_bytes()


def run_on(build_dir, tmp_path, data, name="damaged.bin"):
    path = tmp_path / name
    path.write_bytes(bytes(data))
    return dump(build_dir, path)


def opens_or_fails_cleanly(result):
    if "error" in result:
        return result["error"].startswith("Failed to open workbook: ")
    return isinstance(result["sheets"], list)


def _fat_loop(c):
    c.fat(c.workbook_start(), c.workbook_start())


def _fat_out_of_range(c):
    c.fat(c.workbook_start(), 0x7FFFFF00)


def _difat_loop(c):
    struct.pack_into("<II", c.data, 0x44, 0, 0x7FFFFFFF)  # DIFAT chain from sector 0, "endless"
    struct.pack_into("<I", c.data, c.offset(0) + c.sector_size - 4, 0)


def _fat_count_huge(c):
    struct.pack_into("<I", c.data, 0x2C, 0xFFFFFFFF)


def _directory_tree_loop(c):
    struct.pack_into("<III", c.data, c.entry(1) + 0x44, 1, 0, 1)


@pytest.mark.parametrize("damage", [_fat_loop, _fat_out_of_range, _difat_loop, _fat_count_huge,
                                    _directory_tree_loop])
def test_damaged_allocation_chains_end(build_dir, tmp_path, damage):
    c = Compound(xls_bytes(tmp_path, [SUMMARY, DETAILS]))
    damage(c)
    assert opens_or_fails_cleanly(run_on(build_dir, tmp_path, c.data))


@pytest.mark.parametrize("offset,value", [(0x30, 0x7FFFFF00), (0x1E, 30)])  # directory, sector shift
def test_unreadable_container_header(build_dir, tmp_path, offset, value):
    c = Compound(xls_bytes(tmp_path, [DETAILS]))
    struct.pack_into("<I" if offset == 0x30 else "<H", c.data, offset, value)
    assert run_on(build_dir, tmp_path, c.data) == {"error": UNDETECTED}


def test_encrypted_xls_is_not_opened(build_dir, tmp_path):
    c = Compound(xls_bytes(tmp_path, [DETAILS]))
    # The record after the BOF becomes FILEPASS, as in a password-protected workbook.
    (_, _, _), (pos, _, _) = list(c.records())[:2]
    struct.pack_into("<H", c.data, pos, 0x002F)
    assert run_on(build_dir, tmp_path, c.data) == {"error": UNDETECTED}


def test_record_running_past_the_stream_ends_the_sheet(build_dir, tmp_path):
    layout = SheetLayout("S", [["a"], ["b"], ["c"]])
    c = Compound(xls_bytes(tmp_path, [layout]))
    labels = [pos for pos, rtype, _ in c.records() if rtype == 0x00FD]
    struct.pack_into("<H", c.data, labels[1] + 2, 0xFFFF)
    assert run_on(build_dir, tmp_path, c.data)["sheets"][0]["rows"] == [[["string", "a"]]]


def test_shared_string_counts_that_lie(build_dir, tmp_path):
    layout = SheetLayout("S", [["alpha", "beta"]])
    c = Compound(xls_bytes(tmp_path, [layout]))
    sst = next(pos for pos, rtype, _ in c.records() if rtype == 0x00FC)
    struct.pack_into("<I", c.data, sst + 8, 0xFFFFFFFF)  # unique strings
    assert run_on(build_dir, tmp_path, c.data)["sheets"][0]["rows"] == [[["string", "alpha"], ["string", "beta"]]]
    struct.pack_into("<H", c.data, sst + 12, 0xFFFF)  # the first string's length
    assert opens_or_fails_cleanly(run_on(build_dir, tmp_path, c.data))


def test_shared_strings_split_over_continue_records(build_dir, tmp_path):
    # Enough text for several CONTINUE records, with strings cut at their boundaries in
    # both one-byte and two-byte encodings.
    texts = [f"{'₹ wide ' if i % 3 == 0 else 'narrow '}{i:05d} " + "x" * (i % 97) for i in range(3000)]
    path = tmp_path / "long.xls"
    write_xls(path, [SheetLayout("S", [[t] for t in texts])])
    assert [row[0][1] for row in dump(build_dir, path)["sheets"][0]["rows"]] == texts


def _xlsx_with_part(tmp_path, name, content, info=None):
    source = tmp_path / "source.xlsx"
    write_xlsx(source, [DETAILS])
    target = tmp_path / "damaged.xlsx"
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = content if item.filename == name else zin.read(item.filename)
            zout.writestr(item.filename, data)
    return target


SHEET_PART = "xl/worksheets/sheet1.xml"
SHEET_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?><worksheet '
              b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')


PART_BOUND = 64 << 20


# Blank filler, and cells packed so tightly that their XML tree would take 13 times the bytes.
@pytest.mark.parametrize("unit", [b" ", b"<c><v>1</v></c>"])
def test_part_inflating_past_its_bound(build_dir, tmp_path, unit):
    body = unit * (PART_BOUND // len(unit) + 1)
    path = _xlsx_with_part(tmp_path, SHEET_PART, SHEET_HEAD + body + b"</sheetData></worksheet>")
    assert dump(build_dir, path) == {
        "error": f"Failed to open workbook: part {SHEET_PART} inflates to more than its bound"}


def test_part_declaring_a_huge_size(build_dir, tmp_path):
    data = bytearray(_xlsx_with_part(tmp_path, SHEET_PART, SHEET_HEAD + b"</sheetData></worksheet>").read_bytes())
    name = SHEET_PART.encode()
    for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        header = data.find(signature)
        while header >= 0:
            name_at = header + (30 if signature == b"PK\x03\x04" else 46)
            if data[name_at:name_at + len(name)] == name:
                struct.pack_into("<I", data, header + size_at, 0xFFFFFFF0)
            header = data.find(signature, header + 4)
    assert opens_or_fails_cleanly(run_on(build_dir, tmp_path, data, "lying.xlsx"))


def test_deeply_nested_xml(build_dir, tmp_path):
    depth = 200_000
    row = b'<row r="1"><c r="B1" t="inlineStr"><is><t>kept</t></is></c></row>'
    body = b"<x>" * depth + b"</x>" * depth + row
    path = _xlsx_with_part(tmp_path, SHEET_PART, SHEET_HEAD + body + b"</sheetData></worksheet>")
    assert dump(build_dir, path)["sheets"][0]["rows"] == [[["string", "kept"]]]


def _ods(tmp_path, table_body):
    path = tmp_path / "hostile.ods"
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>'
               f'<office:spreadsheet><table:table table:name="T">{table_body}</table:table>'
               '</office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)
    return path


def _ods_cell(attrs="", text="v"):
    return f'<table:table-cell office:value-type="string" {attrs}><text:p>{text}</text:p></table:table-cell>'


def test_ods_repeats_and_nesting_are_bounded(build_dir, tmp_path):
    huge_block = (f'<table:table-row table:number-rows-repeated="1048576">'
                  f'{_ods_cell(attrs=chr(32) + "table:number-columns-repeated=" + chr(34) + "16384" + chr(34))}'
                  "</table:table-row>")
    assert dump(build_dir, _ods(tmp_path, huge_block)) == {"error": (
        "Failed to open workbook: a sheet spans 1048576 rows by 16384 columns, "
        f"more than the {MAX_CELLS} cells a workbook may lay out")}

    nested = "<table:table-row-group>" * 100_000 + f"<table:table-row>{_ods_cell()}</table:table-row>" + \
        "</table:table-row-group>" * 100_000
    blank_rows = '<table:table-row table:number-rows-repeated="1000000"><table:table-cell table:number-columns-repeated="9999999999"/></table:table-row>'
    spaces = _ods_cell(text='a<text:s text:c="1000000000"/>b')
    result = dump(build_dir, _ods(tmp_path, nested + blank_rows + f"<table:table-row>{spaces}</table:table-row>"))
    # Rows nested past the depth bound are not read; blank rows only move the position.
    sheet = result["sheets"][0]
    assert (sheet["first_row"], sheet["first_col"]) == (1_000_000, 0)
    assert sheet["rows"] == [[["string", "a" + " " * 1024 + "b"]]]


@pytest.mark.parametrize("kind", ["xls", "xlsx", "xlsb"])
def test_sparse_sheet_with_a_huge_range(build_dir, tmp_path, kind):
    path = tmp_path / f"sparse.{kind}"
    if kind == "xls":
        # Two cells at the corners of a legacy sheet: 16.8 million cells, near a gigabyte laid out.
        import xlwt

        book = xlwt.Workbook()
        sheet = book.add_sheet("Corners")
        sheet.write(0, 0, 1.0)
        sheet.write(65535, 255, 2.0)
        book.save(str(path))
        rows, cols = 65536, 256
    elif kind == "xlsx":
        body = (b'<row r="1"><c r="A1"><v>1</v></c></row>'
                b'<row r="1048576"><c r="XFD1048576"><v>2</v></c></row>')
        path = _xlsx_with_part(tmp_path, SHEET_PART, SHEET_HEAD + body + b"</sheetData></worksheet>")
        rows, cols = 1048576, 16384
    else:
        far = brt(0x00, struct.pack("<I", 0xFFFFFFFF)) + brt(0x05, struct.pack("<IId", 0xFFFFFFFF, 0, 2.0))
        near = brt(0x00, struct.pack("<I", 0)) + brt(0x05, struct.pack("<IId", 0, 0, 1.0))
        write_xlsb(path, [DETAILS], sheet_parts={"Details": near + far})
        rows = cols = 1 << 32
    assert dump(build_dir, path) == {"error": (
        f"Failed to open workbook: a sheet spans {rows} rows by {cols} columns, "
        f"more than the {MAX_CELLS} cells a workbook may lay out")}


def test_shared_text_repeated_past_the_text_bound(build_dir, tmp_path):
    import xlwt

    # One 32,000-byte string stored once and shown in 8,400 cells: 269 MB of cell text from
    # a file of a few hundred kB, far past the 48 MiB the cells may hold.
    book = xlwt.Workbook()
    sheet = book.add_sheet("Repeated")
    for row in range(8400):
        sheet.write(row, 0, "x" * 32000)
    path = tmp_path / "repeated.xls"
    book.save(str(path))
    assert dump(build_dir, path) == {
        "error": f"Failed to open workbook: the cells hold more than {48 << 20} bytes of text"}


def test_xlsb_short_cell_records_follow_the_previous_column(build_dir, tmp_path):
    records = (brt(0x00, struct.pack("<I", 4)) + brt(0x05, struct.pack("<IId", 2, 0, 1.5))
               + brt(0x10, struct.pack("<Id", 0, 2.5)) + brt(0x0F, struct.pack("<IB", 0, 1))
               + brt(0x0C, struct.pack("<I", 0)) + brt(0x0E, struct.pack("<IB", 0, 0x2A)))
    path = tmp_path / "short.xlsb"
    write_xlsb(path, [DETAILS], sheet_parts={"Details": records})
    sheet = dump(build_dir, path)["sheets"][0]
    assert (sheet["first_row"], sheet["first_col"]) == (4, 2)
    assert sheet["rows"] == [[["float", "1.5"], ["float", "2.5"], ["bool", "true"], ["empty", ""], ["error", "#N/A"]]]


def test_formula_cells_read_their_cached_results(build_dir, tmp_path):
    import xlwt

    path = tmp_path / "formulas.xls"
    book = xlwt.Workbook()
    sheet = book.add_sheet("F")
    for c in range(4):
        sheet.write(0, c, xlwt.Formula("1+1"))
    book.save(str(path))
    c = Compound(path.read_bytes())
    results = [struct.pack("<d", 42.5), bytes([1, 0, 1, 0, 0, 0, 0xFF, 0xFF]),
               bytes([2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF]), bytes([3, 0, 0, 0, 0, 0, 0xFF, 0xFF])]
    formulas = [pos for pos, rtype, _ in c.records() if rtype == 0x0006]
    for pos, value in zip(formulas, results):
        c.data[pos + 10:pos + 18] = value
    assert run_on(build_dir, tmp_path, c.data)["sheets"][0]["rows"] == [
        [["float", "42.5"], ["bool", "true"], ["error", "#DIV/0!"]]]  # an empty text result is empty

    body = (b'<row r="1"><c r="A1"><f>1+1</f><v>2</v></c><c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>'
            b'<c r="C1" t="b"><f>TRUE()</f><v>1</v></c><c r="D1" t="e"><f>NA()</f><v>#N/A</v></c>'
            b'<c r="E1" t="str"><f>""</f><v></v></c></row>')
    xlsx = _xlsx_with_part(tmp_path, SHEET_PART, SHEET_HEAD + body + b"</sheetData></worksheet>")
    assert dump(build_dir, xlsx)["sheets"][0]["rows"] == [
        [["float", "2"], ["string", "ab"], ["bool", "true"], ["error", "#N/A"]]]
