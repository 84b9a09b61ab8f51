"""State Bank of India account statement PDFs end to end: the generated two-page statement in
both schemas, locked and unlocked, the generation date, transactions printed close together,
the summary checks, detection and errors."""
import calendar
import dataclasses
import datetime
import io

import pikepdf
import pytest

import kavlo
from builders import pdfs
from builders import sbi_statement
from builders.sbi_statement import Statement, Txn

PASSWORD = "12345010190"


def ist(day):
    """Unix seconds of midnight Indian Standard Time at the start of the day."""
    return calendar.timegm(datetime.date.fromisoformat(day).timetuple()) - 19800


def realistic(**changes):
    return dataclasses.replace(Statement(sbi_statement.sample_transactions()), **changes)


def parse(statement, **kwargs):
    return kavlo.parse(sbi_statement.build(statement), **kwargs)


def rows_of(result):
    return result["data"]["transactions"]["transaction"]


EXPECTED_TRANSACTIONS = [
    ("2024-04-01", "2024-04-01", "DEBIT", "UPI", 412.5, 48587.5,
     "TRANSFER TO UPI/DR/412345678901/ Groceries/YESB/rahul@okaxis/ UPI"),
    ("2024-04-02", "2024-04-02", "CREDIT", "FT", 85000.0, 133587.5,
     "BY TRANSFER-NEFT*ICIC0000104* CMS1234567*ACME SOFTWARE PVT LTD"),
    ("2024-04-03", "2024-04-04", "DEBIT", "CASH", 10000.0, 123587.5, "ATM WDL ATM CASH 4160 MG ROAD BENGALURU"),
    # The cheque number printed in the reference column lands inside the description.
    ("2024-04-05", "2024-04-05", "DEBIT", None, 25000.0, 98587.5, "CHQ TRANSFER-PAID TO 000123 RAVI KUMAR"),
    ("2024-04-10", "2024-04-10", "DEBIT", "FT", 2310.0, 96277.5, "TO TRANSFER-IMPS/410512345678/ Rent April"),
    ("2024-04-15", "2024-04-15", "CREDIT", "CASH", 5000.0, 101277.5, "CASH DEPOSIT SELF"),
    ("2024-04-30", "2024-04-30", "CREDIT", None, 312.0, 101589.5, "CREDIT INTEREST"),
]


def expected_transactions(schema):
    out = []
    for day, value_day, kind, mode, amount, balance, narration in EXPECTED_TRANSACTIONS:
        row = {"type": kind, "amount": amount, "currentBalance": balance, "narration": narration,
               "transactionTimestamp": ist(day) if schema == "kavlo" else day,
               "valueDate": ist(value_day) if schema == "kavlo" else value_day}
        if mode:
            row["mode"] = mode
        out.append(row)
    return out


def declared(name, value, computed=None, passed=True):
    computed = value if computed is None else computed
    return {"name": name, "passed": passed, "source": "declared", "declared": value, "computed": computed,
            "delta": value - computed}


EXPECTED_VALIDATION = {
    "overall": "passed",
    "row_level": {"checked_rows": 7, "failed_rows": [], "passed": True},
    "summary_level": {
        "declared": {"checks": [
            declared("opening_balance_match", 49000.0),
            declared("closing_balance_match", 101589.5),
            declared("txn_debits_match", 37722.5),
            declared("txn_credits_match", 90312.0),
            declared("txn_debits_count_match", 4.0),
            declared("txn_credits_count_match", 3.0),
        ], "passed": True},
        "derived": {"checks": [], "passed": True},
        "passed": True,
    },
}


@pytest.mark.parametrize("password", [None, PASSWORD])
def test_realistic_statement_in_the_kavlo_schema(password):
    data = sbi_statement.build(realistic(), password=password)
    with pikepdf.open(io.BytesIO(data), password=password or "") as pdf:
        assert len(pdf.pages) == 2
    result = kavlo.parse(data, password=password, filename="statement.pdf")
    assert (result["format"], result["detection"]["reason"]) == ("ba-sbi", "sbi-statement-header")
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "00XXXXXXXXXXX8901",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{
            "name": "ASHA RAO",
            "address": "12, MG ROAD, INDIRANAGAR, BENGALURU 560038",
            "nominee": "REGISTERED",
            "kavlo": {"customerId": "12345678901"},
        }]}},
        "summary": {
            "currentBalance": 101589.5,
            "currency": "INR",
            "branch": "MG ROAD BENGALURU",
            "ifscCode": "SBIN0001234",
            "micrCode": "560002001",
            "openingDate": ist("2015-06-15"),
            "kavlo": {"openingBalance": 49000.0, "accountProduct": "SAVINGS BANK-GENERAL"},
        },
        "transactions": {
            "startDate": ist("2024-04-01"),
            "endDate": ist("2024-04-30"),
            "transaction": expected_transactions("kavlo"),
        },
        "kavlo": {
            "institutionName": "State Bank of India",
            "generatedDate": ist("2024-05-02"),
            "dateOnlyPaths": ["kavlo.generatedDate", "transactions.transaction.transactionTimestamp"],
        },
    }


def test_realistic_statement_in_the_rebit_schema():
    result = kavlo.parse(sbi_statement.build(realistic(), password=PASSWORD), password=PASSWORD, schema="rebit")
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "00XXXXXXXXXXX8901",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{
            "name": "ASHA RAO",
            "address": "12, MG ROAD, INDIRANAGAR, BENGALURU 560038",
            "nominee": "REGISTERED",
        }]}},
        "summary": {
            "currentBalance": 101589.5,
            "currency": "INR",
            "branch": "MG ROAD BENGALURU",
            "ifscCode": "SBIN0001234",
            "micrCode": "560002001",
            "openingDate": "2015-06-15",
        },
        "transactions": {
            "startDate": "2024-04-01",
            "endDate": "2024-04-30",
            "transaction": expected_transactions("rebit"),
        },
    }


# Two transactions printed closer than a block's gap used to come out as one; each now keeps
# its own values and its own wrapped description line.
def test_transactions_printed_close_together_each_count():
    txns = [
        Txn("01/04/2024", ["UPI/DR/111/TEA", "STALL"], debit="20.00", balance="980.00"),
        Txn("01/04/2024", ["UPI/DR/222/BUS"], debit="30.00", balance="950.00"),
        Txn("02/04/2024", ["BY TRANSFER-NEFT*SALARY", "APRIL"], credit="1,000.00", balance="1,950.00"),
    ]
    statement = Statement(txns, gap=10, summary=("1,000.00CR", "2", "1", "50.00", "1,000.00", "1,950.00CR"))
    result = parse(statement)
    assert [(r["narration"], r["type"], r["amount"], r["currentBalance"]) for r in rows_of(result)] == [
        ("UPI/DR/111/TEA STALL", "DEBIT", 20.0, 980.0),
        ("UPI/DR/222/BUS", "DEBIT", 30.0, 950.0),
        ("BY TRANSFER-NEFT*SALARY APRIL", "CREDIT", 1000.0, 1950.0),
    ]
    assert result["validation"]["overall"] == "passed"


STAMPED = "AccountStatement_15042024_101530.pdf"


@pytest.mark.parametrize("statement_date, filename, generated, derived, paths", [
    (None, STAMPED, ist("2024-04-15"), True, ["kavlo.generatedDate"]),
    ("02-05-2024", STAMPED, ist("2024-05-02"), None, ["kavlo.generatedDate"]),
    ("02-05-2024", None, ist("2024-05-02"), None, ["kavlo.generatedDate"]),
    (None, "AccountStatement_31022024_101530.pdf", None, None, []),
    (None, "AccountStatement_15-04-2024.pdf", None, None, []),
])
def test_generated_date_from_the_statement_or_the_file_name(statement_date, filename, generated, derived, paths):
    kavlo_block = parse(realistic(statement_date=statement_date), filename=filename)["data"]["kavlo"]
    assert kavlo_block.get("generatedDate") == generated
    assert kavlo_block.get("generatedDateDerived") == derived
    assert kavlo_block["dateOnlyPaths"] == paths + ["transactions.transaction.transactionTimestamp"]


def test_summary_amounts_pass_within_one_rupee_and_counts_only_when_equal():
    figures = ("49,000.00CR", "4", "4", "37,723.50", "90,313.01", "1,01,589.50CR")
    validation = parse(realistic(summary=figures))["validation"]
    assert validation["overall"] == "failed"
    assert validation["summary_level"]["declared"]["checks"][2:] == [
        declared("txn_debits_match", 37723.5, 37722.5),
        {**declared("txn_credits_match", 90313.01, 90312.0, passed=False), "delta": pytest.approx(1.01)},
        declared("txn_debits_count_match", 4.0),
        declared("txn_credits_count_match", 4.0, 3.0, passed=False),
    ]


def test_without_summary_line_the_opening_comes_from_the_first_transaction():
    result = parse(realistic(summary=None))
    assert result["data"]["summary"]["kavlo"]["openingBalance"] == 49000.0
    assert result["validation"]["summary_level"]["declared"]["checks"] == [declared("closing_balance_match", 101589.5)]
    assert result["validation"]["row_level"]["checked_rows"] == 7


def test_statement_without_summary_or_transactions_has_no_checks():
    result = parse(Statement([], summary=None))
    data = result["data"]
    assert data["transactions"] == {"startDate": ist("2024-04-01"), "endDate": ist("2024-04-30"), "transaction": []}
    assert data["summary"]["currentBalance"] == 0
    assert data["summary"]["kavlo"] == {"accountProduct": "SAVINGS BANK-GENERAL"}
    assert result["validation"] == {
        "overall": "passed",
        "row_level": {"checked_rows": 0, "failed_rows": [], "passed": True},
        "summary_level": {"declared": {"checks": [], "passed": True}, "derived": {"checks": [], "passed": True},
                          "passed": True},
    }


HUGE = "1" * 30  # beyond 7.9e28, the largest decimal


# Figures that cannot be what they claim: an amount no decimal holds reads as no amount (a
# debit of 0, which the balances here agree with) and a day that does not exist as no date.
# Either way the statement could not be checked, so its report fails and says what it met.
@pytest.mark.parametrize("change, unreadable", [
    ({"debit": HUGE, "balance": "49,000.00", "ref": ""}, {"what": "number", "text": HUGE}),
    ({"date": "31/02/0000"}, {"what": "date", "text": "31/02/0000"}),
])
def test_unreadable_figures_fail_the_report(change, unreadable):
    txns = sbi_statement.sample_transactions()
    txns[0] = dataclasses.replace(txns[0], **change)
    # Balances chained from the first row's own: a report that took the figures at their word
    # would pass.
    opening = txns[0].balance if "balance" in change else None
    if opening:
        for i in range(1, len(txns)):
            txns[i] = dataclasses.replace(txns[i], balance=f"{float(txns[i].balance.replace(',', '')) + 412.5:,.2f}")
    result = parse(Statement(txns, summary=None))
    first = rows_of(result)[0]
    if "date" in change:
        assert "transactionTimestamp" not in first
    else:
        assert (first["type"], first["amount"]) == ("DEBIT", 0)
    validation = result["validation"]
    assert validation["row_level"]["passed"] and validation["summary_level"]["passed"]
    assert validation["overall"] == "failed"
    assert validation["unreadable_count"] == 1
    assert validation["unreadable_values"] == [unreadable]


def test_summary_closing_balance_stands_in_when_there_are_no_transactions():
    result = parse(Statement([], summary=("500.00DR", "0", "0", "0.00", "0.00", "500.00DR")))
    assert result["data"]["summary"]["currentBalance"] == -500.0
    assert result["data"]["summary"]["kavlo"]["openingBalance"] == -500.0
    assert result["validation"]["summary_level"]["declared"]["checks"] == [
        declared("closing_balance_match", -500.0),
        declared("txn_debits_match", 0.0),
        declared("txn_credits_match", 0.0),
        declared("txn_debits_count_match", 0.0),
        declared("txn_credits_count_match", 0.0),
    ]


def test_header_without_cif_or_nominee_and_without_bank_title():
    fields = [(label, "Not Available" if label == "Nominee Name" else value)
              for label, value in sbi_statement.DEFAULT_FIELDS if label != "CIF Number"]
    result = parse(realistic(fields=fields, title=None))
    assert (result["detection"]["confidence"], result["detection"]["reason"]) == ("weak", "sbi-header-fields")
    holder = result["data"]["profile"]["holders"]["holder"][0]
    assert holder == {"name": "ASHA RAO", "address": "12, MG ROAD, INDIRANAGAR, BENGALURU 560038", "kavlo": {}}


def test_locked_statement_needs_its_password():
    data = sbi_statement.build(realistic(), password=PASSWORD)
    for call in (kavlo.parse, kavlo.detect):
        with pytest.raises(kavlo.KavloParseError) as missing:
            call(data)
        assert missing.value.kind == "password_required"
        with pytest.raises(kavlo.KavloParseError) as wrong:
            call(data, password="00000000000")
        assert wrong.value.kind == "incorrect_password"
    assert kavlo.detect(data, password=PASSWORD)["format"] == "ba-sbi"


def test_statement_whose_table_is_not_found_is_an_error_not_an_empty_pass():
    with pytest.raises(kavlo.KavloParseError) as error:
        parse(realistic(column_headings=False))
    assert error.value.kind == "parse_error"
    assert "whose transaction table was not found" in str(error.value)


def test_statement_without_account_header_is_refused(tmp_path):
    # Labels printed in capitals satisfy detection, which ignores case, but not the reader.
    shouting = [(label.upper(), value) for label, value in sbi_statement.DEFAULT_FIELDS]
    pdfs.reportlab_lines(tmp_path / "lines.pdf")
    for data, kwargs in ((sbi_statement.build(realistic(fields=shouting)), {}),
                         ((tmp_path / "lines.pdf").read_bytes(), {"as": "ba-sbi"})):
        with pytest.raises(kavlo.KavloParseError) as refused:
            kavlo.parse(data, **kwargs)
        assert refused.value.kind == "invalid_format"
        assert str(refused.value) == "Invalid Format: Not a State Bank of India statement: no account header found"


def test_other_pdfs_are_not_taken_for_a_statement(tmp_path):
    pdfs.reportlab_lines(tmp_path / "lines.pdf")
    with pytest.raises(kavlo.KavloParseError) as unknown:
        kavlo.detect((tmp_path / "lines.pdf").read_bytes())
    assert unknown.value.kind == "unrecognized_format"
