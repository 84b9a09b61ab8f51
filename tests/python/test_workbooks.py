"""The workbook view: every workbook kind yields the same typed grid, hostile files end in
bounded time with a clear error, and the real sample workbooks open."""
import datetime
import json
import struct
import subprocess
import zipfile

import pytest

from builders.workbooks import (STYLED_BLANK, WRITERS, Error, Rich, SheetSpec, brt, write_xls,
                                write_xlsb, write_xlsx)

UNDETECTED = "Failed to open workbook: Cannot detect file format"
NOON = datetime.datetime(2024, 1, 15, 12, 0)
MIDNIGHT = datetime.datetime(1999, 12, 31)

SUMMARY = SheetSpec(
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
DETAILS = SheetSpec("Details", rows=[["only cell"]], origin=(0, 0))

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


def expected_sheet(spec, dates):
    return {"name": spec.name, "first_row": spec.origin[0], "first_col": spec.origin[1],
            "rows": [[expected_cell(v, dates) for v in row] for row in spec.rows]}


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
    WRITERS[kind](path, [SheetSpec("Dates", [[NOON, MIDNIGHT, 2.0]])], dates_1904=True)
    assert dump(build_dir, path)["sheets"][0]["rows"] == [
        [SERIALS[NOON], SERIALS[MIDNIGHT], ["float", "2"]]]


def test_head_text_of_first_sheet(build_dir, tmp_path):
    path = tmp_path / "book.xls"
    spec = SheetSpec("A", [["  Hdfc Bank Ltd  ", 12345.0, None], ["straße", "x\x00y", " "]])
    write_xls(path, [spec, SheetSpec("B", [["never seen"]])])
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
