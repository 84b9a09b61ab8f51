"""State Bank of India statements saved as Excel workbooks end to end: the export with its head,
the table-only copy (.xls and .xlsx), the printed balance on a day, and what is refused."""
import calendar
import dataclasses
import datetime
from decimal import Decimal

import pytest

import kavlo
from builders import sbi_workbook
from builders.card_sheets import xlsx_bytes
from builders.sbi_workbook import Head, Row


def ist(day):
    """Unix seconds of midnight Indian Standard Time at the start of the day."""
    return calendar.timegm(day.timetuple()) - 19800


def transactions_of(result):
    return result["data"]["transactions"]["transaction"]


def expected_rows(rows):
    modes = ["UPI", "FT", "CASH", "FT", None]
    out = []
    for row, mode in zip(rows, modes):
        kind, amount = ("DEBIT", row.debit) if row.debit is not None else ("CREDIT", row.credit)
        txn = {"type": kind, "amount": float(amount), "currentBalance": float(row.balance),
               "narration": row.description, "reference": row.ref.strip(),
               "transactionTimestamp": ist(row.date), "valueDate": ist(row.value_date or row.date)}
        if mode:
            txn["mode"] = mode
        out.append(txn)
    return out


def test_export_reads_every_row_and_the_head():
    rows = sbi_workbook.sample_rows()
    result = kavlo.parse(sbi_workbook.build_xls(rows))
    assert (result["format"], result["detection"]["confidence"], result["detection"]["reason"]) == (
        "ba-sbi", "strong", "sbi-export-header")
    data = result["data"]
    assert transactions_of(result) == expected_rows(rows)
    assert data["maskedAccNumber"] == "00XXXXXXXXXXX8901"
    assert data["profile"]["holders"]["holder"] == [{
        "name": "ASHA RAO", "address": "12, MG ROAD, INDIRANAGAR, BENGALURU, KARNATAKA 560038",
        "nominee": "REGISTERED", "kavlo": {"customerId": "12345678901"}}]
    assert data["summary"] == {
        "currentBalance": 18962.25, "branch": "MG ROAD BENGALURU", "ifscCode": "SBIN0001234",
        "micrCode": "560002001", "drawingLimit": 0.0,
        "kavlo": {"openingBalance": 20000.0, "accountProduct": "SAVINGS ACCOUNT-GENERAL"}}
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (
        ist(datetime.date(2024, 4, 1)), ist(datetime.date(2024, 4, 30)))
    assert data["kavlo"]["generatedDate"] == ist(datetime.date(2024, 5, 1))
    validation = result["validation"]
    assert validation["overall"] == "passed"
    assert validation["row_level"] == {"checked_rows": 5, "failed_rows": [], "passed": True}
    assert [c["name"] for c in validation["summary_level"]["declared"]["checks"]] == ["balance_on_date_match"]
    assert [c["name"] for c in validation["summary_level"]["derived"]["checks"]] == ["computed_closing_balance"]


@pytest.mark.parametrize("build, confidence", [
    (lambda rows: sbi_workbook.build_xls(rows, head=None, sheet_name="Sheet1"), "weak"),
    (sbi_workbook.build_xlsx_table, "weak"),
], ids=["xls", "xlsx"])
def test_table_only_copy_reads_its_rows_without_account_fields(build, confidence):
    rows = sbi_workbook.sample_rows()
    result = kavlo.parse(build(rows))
    assert (result["format"], result["detection"]["confidence"]) == ("ba-sbi", confidence)
    assert transactions_of(result) == expected_rows(rows)
    data = result["data"]
    assert data["maskedAccNumber"] == ""
    assert data["profile"]["holders"]["holder"] == [{"name": "", "kavlo": {}}]
    assert "kavlo" not in data or "generatedDate" not in data["kavlo"]
    assert result["validation"]["overall"] == "passed"


def test_sheet_named_after_the_download_gives_its_time_when_the_head_has_no_date():
    result = kavlo.parse(sbi_workbook.build_xls(sbi_workbook.sample_rows(), head=None))
    assert (result["data"]["kavlo"]["generatedDate"], result["data"]["kavlo"]["generatedDateDerived"]) == (
        1714557015, True)


D = datetime.date


# The head's "Balance on <day>" is the balance at the end of that day: the last one printed on
# or before it, or the balance before the first row when the day comes earlier.
@pytest.mark.parametrize("day, balance, passed", [
    (D(2024, 4, 30), "18962.25", True),
    (D(2024, 4, 9), "19062.25", True),    # mid-statement
    (D(2024, 4, 1), "20000.00", True),    # before the first row
    (D(2024, 4, 30), "18862.25", False),  # a hundred rupees off
])
def test_balance_on_a_day_is_checked_against_the_running_balance(day, balance, passed):
    head = Head(balance_on=(day, Decimal(balance)))
    result = kavlo.parse(sbi_workbook.build_xls(sbi_workbook.sample_rows(), head=head))
    [check] = result["validation"]["summary_level"]["declared"]["checks"]
    assert (check["name"], check["declared"], check["passed"], check["note"]) == (
        "balance_on_date_match", float(balance), passed, f"balance on {day.isoformat()}")
    assert result["validation"]["overall"] == ("passed" if passed else "failed")


def test_a_broken_balance_chain_fails_its_row():
    rows = sbi_workbook.sample_rows()
    rows[2] = dataclasses.replace(rows[2], balance=Decimal("19000.00"))
    result = kavlo.parse(sbi_workbook.build_xls(rows, head=Head(balance_on=(D(2024, 4, 2), Decimal("19562.25")))))
    validation = result["validation"]
    assert validation["overall"] == "warning"  # the printed balance on 2 April still agrees
    assert [row["row_index"] for row in validation["row_level"]["failed_rows"]] == [2, 3]


def test_an_amount_that_does_not_read_fails_the_report():
    rows = sbi_workbook.sample_rows()
    data = sbi_workbook.build_xls(rows, amount_texts={(1, "credit"): "4,5OO.00"})
    result = kavlo.parse(data)
    validation = result["validation"]
    assert (validation["overall"], validation["unreadable_values"]) == (
        "failed", [{"what": "amount", "text": "4,5OO.00"}])
    # The row stays, moving nothing: its date, narration and balance are kept.
    assert [(t["type"], t["amount"]) for t in transactions_of(result)][1] == ("DEBIT", 0)


@pytest.mark.parametrize("data", [
    sbi_workbook.build_xls([], head=None),   # the heading and nothing under it
    sbi_workbook.build_xlsx_table([]),
], ids=["xls", "xlsx"])
def test_a_table_without_rows_is_an_error_not_an_empty_pass(data):
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(data)
    assert error.value.kind == "parse_error"
    assert "nothing of a statement was found" in str(error.value)


def test_a_workbook_without_the_table_heading_is_refused_when_stated():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(xlsx_bytes([["Quarterly budget"], ["Rent", "12,000"]]), **{"as": "ba-sbi"})
    assert (error.value.kind, str(error.value)) == ("invalid_format", (
        'Invalid Format: Not a State Bank of India statement: no "Txn Date ... Balance" table heading found'))


def test_trimmed_real_copy_gives_its_five_rows(samples):
    result = kavlo.parse((samples / "bank-xls" / "sbi_account_statement_trimmed_paisa.xlsx").read_bytes())
    assert result["format"] == "ba-sbi"
    rows = transactions_of(result)
    assert [(r["type"], r["amount"]) for r in rows] == [
        ("DEBIT", 250.0), ("DEBIT", 100.0), ("CREDIT", 120.0), ("CREDIT", 220.0), ("CREDIT", 75.0)]
    assert rows[0]["narration"] == "TO TRANSFER" and rows[0]["reference"] == "TRANSFER TO 4695"
