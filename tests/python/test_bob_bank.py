"""Bank of Baroda account statements ("ba-bob") end to end through kavlo.parse and kavlo.detect."""
import copy
import dataclasses
import io

import pytest
from odf.opendocument import OpenDocumentSpreadsheet

import kavlo
from builders import axis_bank
from builders.bob_bank import BobStatement, BobTxn, build, build_csv, inr, sample_transactions

# Midnight IST of a date, as the kavlo schema writes it.
JAN_10, JAN_09, MAR_02, MAR_15, MAR_28 = 1704825000, 1704738600, 1709317800, 1710441000, 1711564200
JAN_01, MAR_31 = 1704047400, 1711823400


def parse(statement, **kwargs):
    return kavlo.parse(build(statement), **kwargs)


def statement(*transactions, **fields):
    return BobStatement(transactions=list(transactions), **fields)


EXPECTED_DATA = {
    "kavlo": {
        "dateOnlyPaths": ["transactions.transaction.transactionTimestamp"],
        "generatedDate": 1711974600,  # 1 April 2024 18:00 IST from the sheet's date number
        "institutionName": "Bank of Baroda",
    },
    "maskedAccNumber": "27XXXXXXXX2345",
    "profile": {"holders": {"type": "SINGLE", "holder": [{
        "address": "12, RACE COURSE ROAD, NEAR GOTRI LAKE, VADODARA, GUJARAT 390007",
        "kavlo": {"customerId": "123456789"},
        "name": "RAVI KUMAR SHARMA",
        "nominee": "REGISTERED",
    }]}},
    "summary": {
        "branch": "ALKAPURI, VADODARA",
        "currentBalance": 46249.5,
        "ifscCode": "BARB0ALKAPU",
        "kavlo": {"accountProduct": "SAVINGS BANK GENERAL", "openingBalance": 10000.0},
        "micrCode": "390012002",
    },
    "transactions": {
        "startDate": JAN_01,
        "endDate": MAR_31,
        "transaction": [
            {"amount": 500.0, "currentBalance": 10500.0, "narration": "BY TRANSFER-INT PAID",
             "transactionTimestamp": JAN_10, "type": "CREDIT", "valueDate": JAN_09},
            {"amount": 5000.0, "currentBalance": 5500.0, "mode": "CASH", "narration": "CASH WITHDRAWAL SELF",
             "transactionTimestamp": MAR_02, "type": "DEBIT", "valueDate": MAR_02},
            {"amount": 42000.0, "currentBalance": 47500.0, "mode": "FT",
             "narration": "NEFT-HDFCN52024031512345-ACME PAYROLL", "transactionTimestamp": MAR_15,
             "type": "CREDIT", "valueDate": MAR_15},
            {"amount": 1250.5, "currentBalance": 46249.5, "mode": "UPI",
             "narration": "UPI/408812345678/PAYTM/grocer@paytm", "transactionTimestamp": MAR_28, "type": "DEBIT",
             "valueDate": MAR_28},
        ],
    },
    "type": "deposit",
    "version": 1.100000023841858,
}

EXPECTED_REBIT_DATA = {
    "maskedAccNumber": "27XXXXXXXX2345",
    "profile": {"holders": {"type": "SINGLE", "holder": [{
        "address": "12, RACE COURSE ROAD, NEAR GOTRI LAKE, VADODARA, GUJARAT 390007",
        "name": "RAVI KUMAR SHARMA",
        "nominee": "REGISTERED",
    }]}},
    "summary": {"branch": "ALKAPURI, VADODARA", "currentBalance": 46249.5, "ifscCode": "BARB0ALKAPU",
                "micrCode": "390012002"},
    "transactions": {
        "startDate": "2024-01-01",
        "endDate": "2024-03-31",
        "transaction": [
            {"amount": 500.0, "currentBalance": 10500.0, "narration": "BY TRANSFER-INT PAID",
             "transactionTimestamp": "2024-01-10", "type": "CREDIT", "valueDate": "2024-01-09"},
            {"amount": 5000.0, "currentBalance": 5500.0, "mode": "CASH", "narration": "CASH WITHDRAWAL SELF",
             "transactionTimestamp": "2024-03-02", "type": "DEBIT", "valueDate": "2024-03-02"},
            {"amount": 42000.0, "currentBalance": 47500.0, "mode": "FT",
             "narration": "NEFT-HDFCN52024031512345-ACME PAYROLL", "transactionTimestamp": "2024-03-15",
             "type": "CREDIT", "valueDate": "2024-03-15"},
            {"amount": 1250.5, "currentBalance": 46249.5, "mode": "UPI",
             "narration": "UPI/408812345678/PAYTM/grocer@paytm", "transactionTimestamp": "2024-03-28",
             "type": "DEBIT", "valueDate": "2024-03-28"},
        ],
    },
    "type": "deposit",
    "version": 1.100000023841858,
}

PASSED_VALIDATION = {
    "overall": "passed",
    "row_level": {"checked_rows": 4, "failed_rows": [], "passed": True},
    "summary_level": {
        "declared": {"checks": [], "passed": True},
        "derived": {"checks": [{"computed": 46249.5, "name": "computed_closing_balance", "passed": True,
                                "source": "derived"}], "passed": True},
        "passed": True,
    },
}


def test_realistic_statement_in_both_schemas():
    data = build(statement(*sample_transactions()))
    name = "OpTransactionHistoryUX01-04-2024.xls"
    result = kavlo.parse(data, filename=name)
    assert result == {
        "category": "bank_account",
        "data": EXPECTED_DATA,
        "detection": {
            "candidates": [],
            "confidence": "strong",
            "container": "ole2",
            "file": {"modified_timestamp": None, "name": name, "size": len(data)},
            "filename_hint": "ba-bob",
            "format": "ba-bob",
            "reason": "bob-statement-title",
        },
        "format": "ba-bob",
        "institution": "Bank of Baroda",
        "schema": "kavlo",
        "validation": PASSED_VALIDATION,
    }
    rebit = kavlo.parse(data, filename=name, schema="rebit")
    assert rebit["data"] == EXPECTED_REBIT_DATA
    assert {k: v for k, v in rebit.items() if k not in ("data", "schema")} == \
        {k: v for k, v in result.items() if k not in ("data", "schema")}


def only(result):
    [txn] = result["data"]["transactions"]["transaction"]
    return txn


@pytest.mark.parametrize("row, expected", [
    # Credit before debit; "Cr"/"Dr" suffixes and separators do not matter.
    (BobTxn("05/03/2024", "BY CLG", credit="1,500.00Cr", balance="11,500.00Cr"), ("CREDIT", 1500.0, 11500.0)),
    (BobTxn("05/03/2024", "TO CHQ", debit="200.00Dr", balance="9,800.00Cr"), ("DEBIT", 200.0, 9800.0)),
    (BobTxn("05/03/2024", "BOTH", debit="200.00", credit="300.00", balance="10,300.00"), ("CREDIT", 300.0, 10300.0)),
    # An unreadable credit falls back to the debit; an unreadable balance counts as zero.
    (BobTxn("05/03/2024", "DASH", debit="75.00", credit="-", balance="n/a"), ("DEBIT", 75.0, 0.0)),
    # A credit printed as zero is still the credit column's answer.
    (BobTxn("05/03/2024", "ZERO", debit="75.00", credit="0.00", balance="10,000.00"), ("CREDIT", 0.0, 10000.0)),
])
def test_debit_and_credit_columns(row, expected):
    txn = only(parse(statement(row)))
    assert (txn["type"], txn["amount"], txn["currentBalance"]) == expected


@pytest.mark.parametrize("row", [
    BobTxn("05/03/2024", "NEITHER", balance="10,000.00Cr"),
    BobTxn("05/03/2024", "TEXT", debit="abc", credit="xyz", balance="10,000.00Cr"),
    BobTxn("05-03-2024", "DASHED DATE", credit="10.00", balance="10,000.00Cr"),
    BobTxn("2024/03/05", "YEAR FIRST", credit="10.00", balance="10,000.00Cr"),
])
def test_rows_without_date_or_amount_are_dropped(row):
    result = parse(statement(row))
    assert result["data"]["transactions"]["transaction"] == []
    assert result["data"]["summary"]["currentBalance"] == 0


@pytest.mark.parametrize("date, value_date, timestamp, value", [
    ("31/03/2024", None, "2024-03-31", "2024-03-31"),
    ("31/03/2024 23:59:59", None, "2024-03-31", "2024-03-31"),  # the time is ignored
    ("31/03/2024", "01/04/2024", "2024-03-31", "2024-04-01"),
    ("31/03/2024", "", "2024-03-31", None),
    ("31/03/2024", "31-03-2024", "2024-03-31", None),
])
def test_dates(date, value_date, timestamp, value):
    row = BobTxn(date, "X", credit="1.00", balance="1.00", value_date=value_date)
    txn = only(parse(statement(row), schema="rebit"))
    assert txn["transactionTimestamp"] == timestamp
    assert txn.get("valueDate") == value


@pytest.mark.parametrize("narration, mode", [
    ("UPI/123/SHOP", "UPI"),
    ("upi/123/shop", "UPI"),  # compared upper-cased
    ("NEFT-ACME", "FT"),
    ("imps/p2a/123", "FT"),
    ("UPI REVERSAL NEFT", "UPI"),  # first rule wins
    ("CASH DEPOSIT", "CASH"),
    ("cash deposit", None),  # CASH is matched as written
    ("ATM WDL", None),
    ("", None),
])
def test_modes(narration, mode):
    txn = only(parse(statement(BobTxn("05/03/2024", narration, credit="1.00", balance="1.00"))))
    assert txn.get("mode") == mode


def test_newest_first_is_read_oldest_first_with_opening_from_the_oldest():
    rows = [
        BobTxn("03/03/2024", "THIRD", debit="30.00", balance="1,070.00Cr"),
        BobTxn("02/03/2024", "SECOND", credit="200.00", balance="1,100.00Cr"),
        BobTxn("01/03/2024", "FIRST", debit="100.00", balance="900.00Cr"),
    ]
    data = parse(statement(*rows))["data"]
    assert [t["narration"] for t in data["transactions"]["transaction"]] == ["FIRST", "SECOND", "THIRD"]
    assert data["summary"]["kavlo"]["openingBalance"] == 1000.0
    assert data["summary"]["currentBalance"] == 1070.0


def test_an_overdrawn_balance_is_below_zero():
    rows = [
        BobTxn("02/03/2024", "SALARY", credit="500.00", balance="300.00Cr"),
        BobTxn("01/03/2024", "RENT", debit="1,000.00", balance="200.00Dr"),
    ]
    result = parse(statement(*rows))
    data = result["data"]
    assert [t["currentBalance"] for t in data["transactions"]["transaction"]] == [-200.0, 300.0]
    assert data["summary"]["kavlo"]["openingBalance"] == 800.0
    assert result["validation"]["overall"] == "passed"


def test_a_balance_that_does_not_follow_is_reported():
    rows = [
        BobTxn("03/03/2024", "THIRD", debit="30.00", balance="1,120.00Cr"),  # follows the wrong row
        BobTxn("02/03/2024", "SECOND", credit="200.00", balance="1,150.00Cr"),  # should be 1,100.00
        BobTxn("01/03/2024", "FIRST", debit="100.00", balance="900.00Cr"),
    ]
    validation = parse(statement(*rows))["validation"]
    assert validation["row_level"] == {
        "checked_rows": 3, "passed": False,
        "failed_rows": [{"narration": "SECOND", "row_index": 1, "expected_balance": "1100.00",
                         "actual_balance": "1150.00", "delta": "-50.00"}],
    }
    assert validation["summary_level"]["derived"] == {"passed": False, "checks": [
        {"name": "computed_closing_balance", "passed": False, "source": "derived", "computed": 1070.0, "delta": 50.0}]}
    assert validation["overall"] == "warning"


def test_generated_date_from_the_statement_date_without_a_date_number():
    data = parse(statement(BobTxn("05/03/2024", "X", credit="1.00", balance="1.00"), generated_serial=None),
                 schema="rebit")["data"]
    assert data["transactions"]["transaction"][0]["transactionTimestamp"] == "2024-03-05"
    kavlo_data = parse(statement(BobTxn("05/03/2024", "X", credit="1.00", balance="1.00"),
                                 generated_serial=None))["data"]["kavlo"]
    assert kavlo_data == {
        "dateOnlyPaths": ["transactions.transaction.transactionTimestamp", "kavlo.generatedDate"],
        "generatedDate": 1711909800,  # midnight IST, 1 April 2024
        "institutionName": "Bank of Baroda",
    }


@pytest.mark.parametrize("fields, generated", [
    ({"generated_serial": 45383.0}, 1711909800),  # midnight of 1 April 2024
    ({"generated_serial": 45383.5 + 0.4 / 86400}, 1711953000),  # 12:00:00.4 rounds to 12:00:00
    ({"generated_serial": 45383.5 + 0.6 / 86400}, 1711953001),  # 12:00:00.6 rounds to 12:00:01
    ({"generated_serial": 39999.5, "as_on": None}, None),  # outside the date-number range
    ({"generated_serial": None, "as_on": "31/04/2024"}, None),  # no such day
])
def test_generated_date_cases(fields, generated):
    data = parse(statement(**fields))["data"]
    assert data["kavlo"].get("generatedDate") == generated


@pytest.mark.parametrize("nomination, nominee", [
    ("Yes", "REGISTERED"), ("REGISTERED", "REGISTERED"), ("No", "NOT-REGISTERED"),
    ("not registered", "NOT-REGISTERED"), ("Not-Registered", None), ("", None),
])
def test_nomination(nomination, nominee):
    holder = parse(statement(nomination=nomination))["data"]["profile"]["holders"]["holder"][0]
    assert holder.get("nominee") == nominee


def test_holder_fields_from_the_fixed_rows():
    holder = parse(statement(printed_name=None, address="A\r\nB\nC"))["data"]["profile"]["holders"]["holder"][0]
    assert holder["name"] == "RAVI KUMAR SHARMA"  # from the first row's holder-name cell
    assert holder["address"] == "A, B, C"
    holder = parse(statement(holder_name_cell="Holder Name: OLD NAME", printed_name="NEW NAME"))["data"][
        "profile"]["holders"]["holder"][0]
    assert holder["name"] == "NEW NAME"  # the tenth row's name replaces the first row's
    holder = parse(statement(printed_name="SHORT", holder_name_cell=None, address=None, customer_id="",
                             nomination=""))["data"]["profile"]["holders"]["holder"][0]
    assert holder == {"name": "", "kavlo": {}}


def test_heading_without_rows():
    # A period without transactions still names its account: a statement, empty but read.
    result = parse(statement(product="", title=False))
    data = result["data"]
    assert data["transactions"]["transaction"] == []
    assert data["summary"] == {"branch": "ALKAPURI, VADODARA", "currentBalance": 0, "ifscCode": "BARB0ALKAPU",
                               "kavlo": {}, "micrCode": "390012002"}
    assert data["maskedAccNumber"] == "27XXXXXXXX2345"
    assert "dateOnlyPaths" not in data["kavlo"]
    assert result["validation"] == {
        "overall": "passed",
        "row_level": {"checked_rows": 0, "failed_rows": [], "passed": True},
        "summary_level": {"declared": {"checks": [], "passed": True},
                          "derived": {"checks": [], "passed": True}, "passed": True},
    }
    # Without the account number as well, nothing of a statement was read.
    with pytest.raises(kavlo.KavloParseError) as error:
        parse(statement(product="", account_no="", title=False))
    assert error.value.kind == "parse_error"
    assert "Bank of Baroda account statement (ba-bob, recognised by bob-header)" in str(error.value)


def test_page_footers_and_rows_before_the_heading_are_not_transactions():
    rows = [BobTxn(f"{d:02d}/03/2024", f"T{d}", credit="1.00", balance=inr(100 - d)) for d in range(9, 0, -1)]
    data = parse(statement(*rows, rows_per_page=2, printed_name="01/03/2024 RAVI"))["data"]
    assert [t["narration"] for t in data["transactions"]["transaction"]] == [f"T{d}" for d in range(1, 10)]


# --- detection -------------------------------------------------------------------------------

def detect(data, **kwargs):
    result = kavlo.detect(data, **kwargs)
    return result["format"], result["reason"], result["confidence"], [
        (c["format"], c["strength"]) for c in result["candidates"]]


@pytest.mark.parametrize("fields, reason", [
    ({}, "bob-statement-title"),
    ({"title": False}, "bob-header"),  # TRAN DATE with HOLDER NAME
    ({"title": False, "holder_name_cell": None}, "bob-header"),  # TRAN DATE with the "Account No:" label cell
])
def test_bank_of_baroda_exports_probe_strong(fields, reason):
    assert detect(build(statement(*sample_transactions(), **fields))) == ("ba-bob", reason, "strong", [])


@pytest.mark.parametrize("cell, answer", [
    ("Account No:", ("ba-bob", "bob-header", "strong", [])),
    ("  account no:  ", ("ba-bob", "bob-header", "strong", [])),  # compared upper-cased and trimmed
    ("Account No: 27850100012345", None),
    ("Statement of Account No - 912010012345678", None),
])
def test_account_no_counts_only_as_a_whole_label_cell(cell, answer):
    data = axis_bank.write([["TRAN DATE"], [None, cell]])
    if answer:
        assert detect(data) == answer
    else:
        with pytest.raises(kavlo.KavloParseError) as error:
            kavlo.detect(data)
        assert error.value.kind == "unrecognized_format"


def test_axis_export_is_not_read_as_bank_of_baroda():
    # Every Axis export heads its table "Tran Date" and prints "Statement of Account No ...".
    data = axis_bank.build(axis_bank.AxisStatement(transactions=axis_bank.sample_transactions()))
    assert detect(data) == ("ba-axis", "axis-bank-labels", "strong", [("ba-bob", "weak")])
    assert kavlo.parse(data)["data"]["kavlo"]["institutionName"] == "Axis Bank"


def test_file_name_breaks_ties_between_weak_answers():
    # Only the MICR label (Bank of Baroda, weak) and the SRL NO heading (Axis, weak) answer.
    grid = [["MICR Code:"], ["SRL NO", "Tran Date", "CHQNO", "PARTICULARS", "DR", "CR", "BAL", "SOL"]]
    data = axis_bank.write(grid)
    assert detect(data) == ("ba-bob", "bob-fields", "weak", [("ba-axis", "weak")])
    assert detect(data, filename="Axis Bank Statement 05-07-2024.xls") == \
        ("ba-axis", "axis-bank-columns", "weak", [("ba-bob", "weak")])


# --- errors ----------------------------------------------------------------------------------

def test_csv_download_reads_as_the_workbook_does():
    """The CSV download holds the sheet's cells: merged ranges as empty fields, the address a
    quoted field over several lines, the fifteen-column table, balances padded (" 46,249.50Cr")."""
    rows = [dataclasses.replace(t, balance=" " + t.balance) for t in sample_transactions()]
    rows[1].cheque = "000123"
    data = build_csv(BobStatement(transactions=rows, table="export"))
    detection = kavlo.detect(data)
    assert (detection["format"], detection["confidence"], detection["container"]) == ("ba-bob", "strong", "text")
    result = kavlo.parse(data)
    assert result["validation"]["overall"] == "passed"
    expected = copy.deepcopy(EXPECTED_DATA)
    expected["transactions"]["transaction"][2]["reference"] = "000123"
    # The download time is text in the CSV, not the sheet's date number: the statement date stands in.
    expected["kavlo"]["generatedDate"] = 1711909800
    expected["kavlo"]["dateOnlyPaths"].append("kavlo.generatedDate")
    assert result["data"] == expected


def test_the_fifteen_column_table_reads_in_a_workbook_too():
    data = parse(statement(*sample_transactions(), table="export"))["data"]
    assert data["transactions"] == EXPECTED_DATA["transactions"]


def test_errors():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(b"Date,Narration\n01/04/2024,Tea\n", **{"as": "ba-bob"})
    assert (error.value.kind, str(error.value)) == ("parse_error", (
        "Parse Error: read as Bank of Baroda account statement (ba-bob, as the caller stated), but nothing of a "
        "statement was found in it: no account number, transaction, holding or rate"))
    empty = io.BytesIO()
    OpenDocumentSpreadsheet().write(empty)
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(empty.getvalue(), **{"as": "ba-bob"})
    assert (error.value.kind, str(error.value)) == ("invalid_format", "Invalid Format: No sheets found in workbook")
