"""State Bank of India's online-banking statement PDFs end to end, older and newer layout: every
row over page breaks, split dates and wrapped cells, the head's account fields and printed
balance, detection, and what is refused."""
import calendar
import dataclasses
import datetime
from decimal import Decimal

import hypothesis.strategies as st
import pytest
from hypothesis import given, settings

import kavlo
from builders import sbi_online, sbi_workbook
from builders.sbi_online import NewerHead, OlderHead
from builders.sbi_workbook import Row


def ist(day):
    """Unix seconds of midnight Indian Standard Time at the start of the day."""
    return calendar.timegm(day.timetuple()) - 19800


def expected(rows, value_dates):
    out = []
    for row in rows:
        kind, amount = ("DEBIT", row.debit) if row.debit is not None else ("CREDIT", row.credit)
        txn = {"type": kind, "amount": float(amount), "currentBalance": float(row.balance),
               "narration": sbi_online.narration(row), "reference": row.ref.strip(),
               "transactionTimestamp": ist(row.date)}
        if value_dates:
            txn["valueDate"] = ist(row.value_date or row.date)
        out.append(txn)
    return out


LAYOUTS = {
    # layout: (build, detection reason, whether it prints value dates)
    "older": (sbi_online.build_older, "sbi-online-labels", True),
    "newer": (sbi_online.build_newer, "sbi-statement-header", False),
    "newer-two-column-head": (lambda rows: sbi_online.build_newer(rows, head=NewerHead(two_columns=True)),
                              "sbi-statement-header", False),
}


@pytest.mark.parametrize("layout", sorted(LAYOUTS))
def test_every_row_and_the_head_read_over_two_pages(layout):
    build, reason, value_dates = LAYOUTS[layout]
    rows = sbi_workbook.sample_rows()
    result = kavlo.parse(build(rows))
    assert (result["format"], result["detection"]["confidence"], result["detection"]["reason"]) == (
        "ba-sbi", "strong", reason)
    data = result["data"]
    read = data["transactions"]["transaction"]
    for txn in read:
        txn.pop("mode", None)  # from the narration, tested with the other readers' modes
    assert read == expected(rows, value_dates)  # oldest first, though the newer layout prints newest first
    assert data["maskedAccNumber"] == "00XXXXXXXXXXX8901"
    assert data["profile"]["holders"]["holder"] == [{
        "name": "ASHA RAO", "address": "12, MG ROAD, INDIRANAGAR, BENGALURU, KARNATAKA 560038",
        "nominee": "REGISTERED", "kavlo": {"customerId": "12345678901"}}]
    summary = data["summary"]
    assert (summary["ifscCode"], summary["micrCode"], summary["branch"], summary["currentBalance"]) == (
        "SBIN0001234", "560002001", "MG ROAD BENGALURU", 18962.25)
    assert summary["kavlo"] == {"openingBalance": 20000.0, "accountProduct": "SAVINGS ACCOUNT-GENERAL"}
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (
        ist(sbi_workbook.Head().start), ist(sbi_workbook.Head().end))
    validation = result["validation"]
    assert validation["overall"] == "passed"
    assert validation["row_level"]["checked_rows"] == 5
    assert [c["name"] for c in validation["summary_level"]["declared"]["checks"]] == ["balance_on_date_match"]


@pytest.mark.parametrize("split", [(), (0, 1, 2, 3, 4), (1, 3)], ids=["none", "all", "some"])
def test_older_layout_dates_split_over_two_lines_read_whole(split):
    rows = sbi_workbook.sample_rows()
    read = kavlo.parse(sbi_online.build_older(rows, split=split, per_page=2))["data"]["transactions"]["transaction"]
    assert [(t["transactionTimestamp"], t["valueDate"]) for t in read] == [
        (ist(r.date), ist(r.value_date or r.date)) for r in rows]


def test_older_layout_row_continues_over_a_page_break():
    rows = sbi_workbook.sample_rows()
    result = kavlo.parse(sbi_online.build_older(rows, split=(0, 1), broken=1))
    read = result["data"]["transactions"]["transaction"]
    assert [(t["narration"], t["transactionTimestamp"], t["reference"]) for t in read] == [
        (sbi_online.narration(r), ist(r.date), r.ref.strip()) for r in rows]
    assert result["validation"]["overall"] == "passed"


@pytest.mark.parametrize("build, head", [
    (sbi_online.build_older, OlderHead(balance_on=("30 Apr 2024", "18,862.25"))),
    (sbi_online.build_newer, NewerHead(balance_on=("30 APR 2024", "18,862.25"))),
], ids=["older", "newer"])
def test_a_printed_balance_that_disagrees_fails(build, head):
    validation = kavlo.parse(build(sbi_workbook.sample_rows(), head=head))["validation"]
    [check] = validation["summary_level"]["declared"]["checks"]
    assert (check["declared"], check["computed"], check["passed"]) == (18862.25, 18962.25, False)
    assert validation["overall"] == "failed"


def test_newer_layout_broken_chain_is_found_in_printed_order_reversed():
    rows = sbi_workbook.sample_rows()
    rows[3] = dataclasses.replace(rows[3], balance=Decimal("19500.00"))
    validation = kavlo.parse(sbi_online.build_newer(rows))["validation"]
    assert validation["overall"] == "warning"
    assert [r["row_index"] for r in validation["row_level"]["failed_rows"]] == [3, 4]


def test_newer_layout_without_the_bank_title_is_still_recognised():
    result = kavlo.parse(sbi_online.build_newer(sbi_workbook.sample_rows(), head=NewerHead(title=None)))
    assert (result["format"], result["detection"]["reason"]) == ("ba-sbi", "sbi-online-labels")
    assert len(result["data"]["transactions"]["transaction"]) == 5


def test_older_layout_without_its_table_heading_is_an_error():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(sbi_online.build_older(sbi_workbook.sample_rows(), heading=False))
    assert (error.value.kind, str(error.value)) == ("parse_error", (
        "Parse Error: State Bank of India statement whose transaction table was not found: its layout is not one "
        "that is read"))


WORDS = ["TO", "BY", "TRANSFER-UPI/DR/412345678901/MEERA", "NEFT*HDFC0000123*N12345", "ATM", "CASH", "Rent",
         "K/SBIN/meera@oksbi/Lunch", "IMPS/4123", "-", "x"]


@st.composite
def statements(draw):
    """Rows of amounts up to ten lakh (overdrawn too), descriptions of up to three printed lines,
    references with or without wrapping, and where the older layout splits dates and breaks pages.
    Larger amounts would not fit the fixture's narrow amount columns."""
    balance = Decimal(draw(st.integers(-10**7, 10**9))) / 100
    day = datetime.date(2024, 1, 1)
    rows = []
    for _ in range(draw(st.integers(1, 9))):
        day += datetime.timedelta(days=draw(st.integers(0, 3)))
        amount = Decimal(draw(st.integers(1, 10**8))) / 100
        debit = draw(st.booleans())
        balance += -amount if debit else amount
        words = draw(st.lists(st.sampled_from(WORDS), min_size=1, max_size=6))
        description = sbi_online.narration(Row(day, " ".join(words), "", None, None, balance))
        description = " ".join(sbi_online.description_lines(Row(day, description, "", None, None, balance))[:3])
        ref = draw(st.sampled_from(["TRANSFER TO 4897691162091", "  ATM4160   ", "000123"]))
        late_value = draw(st.booleans())
        rows.append(Row(day, description, ref, amount if debit else None, None if debit else amount, balance,
                        day + datetime.timedelta(days=1) if late_value else None))
    split = draw(st.lists(st.integers(0, len(rows) - 1), unique=True))
    return rows, split, draw(st.integers(1, 5))


@settings(max_examples=15, deadline=None)
@given(statements())
def test_any_rows_read_back_exactly_in_both_layouts(statement):
    rows, split, per_page = statement
    for data in (sbi_online.build_older(rows, split=split, per_page=per_page),
                 sbi_online.build_newer(rows, per_page=per_page)):
        read = kavlo.parse(data)["data"]["transactions"]["transaction"]
        assert [(Decimal(str(t["amount"])), Decimal(str(t["currentBalance"])), t["narration"], t["reference"],
                 t["transactionTimestamp"]) for t in read] == [
            (r.debit or r.credit, r.balance, r.description, r.ref.strip(), ist(r.date)) for r in rows]
