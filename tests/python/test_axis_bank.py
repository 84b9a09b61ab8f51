"""Axis Bank account statements ("ba-axis") end to end through kavlo.parse and kavlo.detect."""
import io

import pytest
from odf.opendocument import OpenDocumentSpreadsheet

import kavlo
from builders import bob_bank
from builders.axis_bank import AxisStatement, AxisTxn, build, inr, rows, sample_transactions, write

# Midnight IST of a date, as the kavlo schema writes it.
APR_01, APR_05, MAY_12, JUN_20, JUN_30 = 1711909800, 1712255400, 1715452200, 1718821800, 1719685800
NAME = "Axis Bank Statement 01-07-2024.xls"


def parse(statement, **kwargs):
    return kavlo.parse(build(statement), **kwargs)


def statement(*transactions, **fields):
    return AxisStatement(transactions=list(transactions), **fields)


HOLDER = {
    "address": "FLAT 4B, LAKE VIEW APARTMENTS, 100 FEET ROAD, INDIRANAGAR, BENGALURU, KARNATAKA-INDIA-560038",
    "email": "PR*******@GMAIL.COM",
    "mobile": "98XXXXXX10",
    "name": "PRIYA NAIR",
    "nominee": "REGISTERED",
    "pan": "ABCDE1234F",
}

EXPECTED_DATA = {
    "kavlo": {
        "dateOnlyPaths": ["kavlo.generatedDate", "transactions.transaction.transactionTimestamp"],
        "generatedDate": 1719772200,  # midnight IST, 1 July 2024, from the file name
        "generatedDateDerived": True,
        "institutionName": "Axis Bank",
    },
    "maskedAccNumber": "91XXXXXXXXX5678",
    "profile": {"holders": {"type": "SINGLE", "holder": [{**HOLDER, "kavlo": {"customerId": "987654321"}}]}},
    "summary": {
        "branch": "248",  # the SOL column: the branch address follows the legend, which ends the table
        "currentBalance": 87198.5,
        "ifscCode": "UTIB0000009",
        "kavlo": {"openingBalance": 25000.0},
        "micrCode": "560211002",
    },
    "transactions": {
        "startDate": APR_01,
        "endDate": JUN_30,
        "transaction": [
            {"amount": 456.0, "currentBalance": 24544.0, "mode": "UPI",
             "narration": "UPI/P2M/409112345678/SWIGGY/Payment",
             "transactionTimestamp": APR_01, "type": "DEBIT", "valueDate": APR_01},
            {"amount": 85000.0, "currentBalance": 109544.0, "mode": "FT",
             "narration": "NEFT/N096241234567/ACME TECHNOLOGIES PVT LTD/SALARY", "transactionTimestamp": APR_05,
             "type": "CREDIT", "valueDate": APR_05},
            {"amount": 10000.0, "currentBalance": 99544.0, "mode": "CASH", "narration": "ATM-CASH/AXIS BANK/MG ROAD",
             "transactionTimestamp": MAY_12, "type": "DEBIT", "valueDate": MAY_12},
            {"amount": 12345.5, "currentBalance": 87198.5, "narration": "CLG/LIC OF INDIA/PREMIUM",
             "reference": "000123", "transactionTimestamp": JUN_20, "type": "DEBIT", "valueDate": JUN_20},
        ],
    },
    "type": "deposit",
    "version": 1.100000023841858,
}

EXPECTED_REBIT_DATA = {
    "maskedAccNumber": "91XXXXXXXXX5678",
    "profile": {"holders": {"type": "SINGLE", "holder": [HOLDER]}},
    "summary": {"branch": "248", "currentBalance": 87198.5, "ifscCode": "UTIB0000009", "micrCode": "560211002"},
    "transactions": {
        "startDate": "2024-04-01",
        "endDate": "2024-06-30",
        "transaction": [
            {"amount": 456.0, "currentBalance": 24544.0, "mode": "UPI",
             "narration": "UPI/P2M/409112345678/SWIGGY/Payment",
             "transactionTimestamp": "2024-04-01", "type": "DEBIT", "valueDate": "2024-04-01"},
            {"amount": 85000.0, "currentBalance": 109544.0, "mode": "FT",
             "narration": "NEFT/N096241234567/ACME TECHNOLOGIES PVT LTD/SALARY",
             "transactionTimestamp": "2024-04-05", "type": "CREDIT", "valueDate": "2024-04-05"},
            {"amount": 10000.0, "currentBalance": 99544.0, "mode": "CASH", "narration": "ATM-CASH/AXIS BANK/MG ROAD",
             "transactionTimestamp": "2024-05-12", "type": "DEBIT", "valueDate": "2024-05-12"},
            {"amount": 12345.5, "currentBalance": 87198.5, "narration": "CLG/LIC OF INDIA/PREMIUM",
             "reference": "000123", "transactionTimestamp": "2024-06-20", "type": "DEBIT",
             "valueDate": "2024-06-20"},
        ],
    },
    "type": "deposit",
    "version": 1.100000023841858,
}


@pytest.mark.parametrize("kind, container", [("xls", "ole2"), ("xlsx", "zip")])
def test_realistic_statement_in_both_schemas(kind, container):
    data = build(statement(*sample_transactions()), kind)
    result = kavlo.parse(data, filename=NAME)
    assert result == {
        "category": "bank_account",
        "data": EXPECTED_DATA,
        "detection": {
            # The MICR label is one of the Bank of Baroda export's weak signs.
            "candidates": [{"format": "ba-bob", "reason": "bob-fields", "strength": "weak"}],
            "confidence": "strong",
            "container": container,
            "file": {"modified_timestamp": None, "name": NAME, "size": len(data)},
            "filename_hint": "ba-axis",
            "format": "ba-axis",
            "reason": "axis-bank-labels",
        },
        "format": "ba-axis",
        "institution": "Axis Bank",
        "schema": "kavlo",
        "validation": {
            "overall": "passed",
            "row_level": {"checked_rows": 4, "failed_rows": [], "passed": True},
            "summary_level": {
                "declared": {"checks": [], "passed": True},
                "derived": {"checks": [{"computed": 87198.5, "name": "computed_closing_balance", "passed": True,
                                        "source": "derived"}], "passed": True},
                "passed": True,
            },
        },
    }
    rebit = kavlo.parse(data, filename=NAME, schema="rebit")
    assert rebit["data"] == EXPECTED_REBIT_DATA
    assert {k: v for k, v in rebit.items() if k not in ("data", "schema")} == \
        {k: v for k, v in result.items() if k not in ("data", "schema")}


def only(result):
    [txn] = result["data"]["transactions"]["transaction"]
    return txn


@pytest.mark.parametrize("debit, credit, expected", [
    ("500.00", "0", ("DEBIT", 500.0)),
    ("0", "1,250.50", ("CREDIT", 1250.5)),
    ("", "1,00,000.00", ("CREDIT", 100000.0)),  # Indian grouping
    ("100.00", "40.00", ("CREDIT", 40.0)),  # both filled: the credit
    ("-5.00", "abc", None),  # neither is greater than zero
    ("0", "0", None),
])
def test_debit_and_credit_columns(debit, credit, expected):
    result = parse(statement(AxisTxn("10-04-2024", "X", debit=debit, credit=credit, balance="1,000.00")))
    txns = result["data"]["transactions"]["transaction"]
    assert [(t["type"], t["amount"]) for t in txns] == ([expected] if expected else [])


@pytest.mark.parametrize("date, value", [
    ("10-04-2024", "2024-04-10"),
    ("10/04/2024", "2024-04-10"),
    ("10-Apr-24", "2024-04-10"),
    ("31-02-2024", None),  # no such day: the row is dropped
    ("10-04-2024 10:15:00", None),
    ("", None),
])
def test_dates(date, value):
    row = AxisTxn(date, "X", credit="1.00", balance="1.00")
    txns = parse(statement(row), schema="rebit")["data"]["transactions"]["transaction"]
    assert [(t["valueDate"], t["transactionTimestamp"]) for t in txns] == ([(value, value)] if value else [])


@pytest.mark.parametrize("particulars, mode", [
    ("UPI/P2A/1234/NAME", "UPI"),
    ("upi/123", None),  # the UPI prefix is matched as written
    ("NEFT/XYZ", "FT"),
    ("imps/p2a/99", "FT"),
    ("UPI/NEFT", "UPI"),
    ("ATM-CASH WDL", "CASH"),
    ("CASH DEP", "CASH"),
    ("BY CASH", None),
    ("atm wdl", None),
    ("POS/AMAZON", None),
])
def test_modes(particulars, mode):
    txn = only(parse(statement(AxisTxn("10-04-2024", particulars, credit="1.00", balance="1.00"))))
    assert txn.get("mode") == mode


@pytest.mark.parametrize("cheque, reference", [("000123", "000123"), ("-", None), ("", None)])
def test_reference(cheque, reference):
    txn = only(parse(statement(AxisTxn("10-04-2024", "X", credit="1.00", balance="1.00", cheque=cheque))))
    assert txn.get("reference") == reference


@pytest.mark.parametrize("name, generated, paths", [
    ("Axis Bank Statement 05-07-2024.xls", 1720117800, ["kavlo.generatedDate"]),  # 2024-07-04T18:30:00Z
    ("/home/me/05-07-2024/statement.xls", 1720117800, ["kavlo.generatedDate"]),  # directories count
    ("statement 31-02-2024 05-07-2024.xls", None, []),  # only the first date-shaped piece is tried
    ("statement.xls", None, []),
    (None, None, []),
])
def test_generated_date_from_the_file_name(name, generated, paths):
    block = parse(statement(), filename=name)["data"]["kavlo"]
    assert block.get("generatedDate") == generated
    assert block.get("generatedDateDerived") == (True if generated else None)
    assert block.get("dateOnlyPaths", []) == paths


@pytest.mark.parametrize("joint, nominee, holders, registered", [
    ("-", "Y", "SINGLE", "REGISTERED"),
    ("SURESH NAIR", "N", "JOINT", "NOT-REGISTERED"),
    ("", "Yes", "JOINT", "REGISTERED"),  # an empty joint holder still counts
    ("-", "y", "SINGLE", None),
    ("-", "", "SINGLE", None),
])
def test_joint_holder_and_nominee(joint, nominee, holders, registered):
    block = parse(statement(joint_holder=joint, nominee=nominee))["data"]["profile"]["holders"]
    assert block["type"] == holders
    assert block["holder"][0].get("nominee") == registered


def test_missing_header_values_leave_fields_absent():
    row = AxisTxn("10-04-2024", "X", credit="1.00", balance="1.00")
    data = parse(statement(row, name="", customer_id="", ifsc="", mobile="", email="", pan="", nominee="",
                           address_lines=(), account_line=None))["data"]
    assert data["maskedAccNumber"] == ""
    assert data["profile"]["holders"]["holder"] == [{"name": "", "kavlo": {}}]
    assert "startDate" not in data["transactions"]
    # With no transaction either, nothing of a statement was read.
    with pytest.raises(kavlo.KavloParseError) as error:
        parse(statement(account_line=None))
    assert error.value.kind == "parse_error"


@pytest.mark.parametrize("closing_blocks, address, branch", [
    (("branch", "legend"), "BRANCH ADDRESS - MG ROAD, BENGALURU", "MG ROAD"),
    (("branch", "legend"), "BRANCH ADDRESS - [MG ROAD] BENGALURU, KARNATAKA", "[MG ROAD]"),
    (("branch", "legend"), "BRANCH ADDRESS - MG ROAD [560001], BENGALURU", "MG ROAD [560001]"),
    (("branch", "legend"), "BRANCH ADDRESS - MG ROAD [BENGALURU", "MG ROAD"),
    (("branch", "legend"), "BRANCH ADDRESS -", "248"),  # nothing after the dash: the SOL code stays
    (("legend", "branch"), "BRANCH ADDRESS - MG ROAD, BENGALURU", "248"),  # the legend ended the table
])
def test_branch(closing_blocks, address, branch):
    row = AxisTxn("10-04-2024", "X", credit="1.00", balance="1.00")
    summary = parse(statement(row, closing_blocks=closing_blocks, branch_address=address))["data"]["summary"]
    assert summary["branch"] == branch


def test_rows_after_the_legend_or_branch_address_are_not_read():
    row = AxisTxn("10-04-2024", "IN TABLE", credit="1.00", balance="1.00")
    late = ["9", "11-04-2024", "", "AFTER", "", "5.00", "6.00", "248"]
    for blocks in (("legend",), ("branch",)):
        txns = parse(statement(row, closing_blocks=blocks, extra_rows=[late]))["data"]["transactions"]["transaction"]
        assert [t["narration"] for t in txns] == ["IN TABLE"]


def test_a_sheet_seven_cells_wide_never_enters_the_table():
    result = parse(statement(*sample_transactions(), width=7))
    assert result["data"]["transactions"]["transaction"] == []
    assert result["data"]["summary"] == {"currentBalance": 0, "ifscCode": "UTIB0000009", "kavlo": {},
                                         "micrCode": "560211002"}
    assert result["validation"]["row_level"]["checked_rows"] == 0
    assert result["validation"]["summary_level"]["derived"]["checks"] == []


def test_rows_before_the_heading_are_header_rows():
    grid = rows(statement(AxisTxn("10-04-2024", "IN TABLE", credit="1.00", balance="1.00")))
    grid.insert(3, ["1", "09-04-2024", "", "BEFORE", "", "5.00", "6.00", "248"])  # an address row
    data = kavlo.parse(write(grid))["data"]
    assert [t["narration"] for t in data["transactions"]["transaction"]] == ["IN TABLE"]
    assert data["profile"]["holders"]["holder"][0]["address"].startswith("FLAT 4B, LAKE VIEW APARTMENTS, 1, ")


def test_opening_and_closing_balance_checks():
    rows_ = [AxisTxn("10-04-2024", "IN", credit="100.00", balance="1,100.00"),
             AxisTxn("11-04-2024", "OUT", debit="50.00", balance="1,050.00")]
    result = parse(statement(*rows_))
    assert result["data"]["summary"]["kavlo"] == {"openingBalance": 1000.0}
    assert result["validation"]["summary_level"]["derived"]["checks"] == [
        {"computed": 1050.0, "name": "computed_closing_balance", "passed": True, "source": "derived"}]
    rows_[1].balance = "1,040.00"
    validation = parse(statement(*rows_))["validation"]
    assert validation["row_level"]["failed_rows"] == [
        {"narration": "OUT", "row_index": 1, "expected_balance": "1050.00", "actual_balance": "1040.00",
         "delta": "10.00"}]
    assert validation["summary_level"]["derived"]["checks"][0]["delta"] == -10.0
    assert validation["overall"] == "warning"


# --- detection -------------------------------------------------------------------------------

def detect(data, **kwargs):
    result = kavlo.detect(data, **kwargs)
    return result["format"], result["reason"], result["confidence"], [
        (c["format"], c["strength"]) for c in result["candidates"]]


@pytest.mark.parametrize("label", ["Customer ID :- 1", "IFSC Code :- UTIB0000009", "Joint Holder :- -"])
def test_each_label_makes_a_strong_answer(label):
    assert detect(write([[label]])) == ("ba-axis", "axis-bank-labels", "strong", [])


def test_statements_of_either_bank_go_to_their_own_reader():
    axis = build(statement(*sample_transactions()))
    bob = bob_bank.build(bob_bank.BobStatement(transactions=bob_bank.sample_transactions(), title=False))
    assert detect(axis) == ("ba-axis", "axis-bank-labels", "strong", [("ba-bob", "weak")])
    assert detect(bob) == ("ba-bob", "bob-header", "strong", [])
    assert kavlo.parse(axis)["format"] == "ba-axis"
    assert kavlo.parse(bob)["format"] == "ba-bob"


def test_a_weak_hinted_answer_loses_to_a_strong_one():
    grid = [["SRL NO", "Tran Date", "CHQNO", "PARTICULARS", "DR", "CR", "BAL", "SOL"],
            ["Statement of transactions in SAVINGS 1"]]
    assert detect(write(grid), filename=NAME) == ("ba-bob", "bob-statement-title", "strong", [("ba-axis", "weak")])


# --- errors ----------------------------------------------------------------------------------

def test_errors():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(b"%PDF-1.4\n%%EOF\n", **{"as": "ba-axis"})
    assert (error.value.kind, str(error.value)) == \
        ("invalid_format", "Invalid Format: Failed to open workbook: Cannot detect file format")
    empty = io.BytesIO()
    OpenDocumentSpreadsheet().write(empty)
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(empty.getvalue(), **{"as": "ba-axis"})
    assert (error.value.kind, str(error.value)) == ("invalid_format", "Invalid Format: No sheets found in workbook")
