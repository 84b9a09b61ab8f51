"""ICICI Bank detailed statements end to end: the generated export in both schemas, the real
anonymised export, the row scan's rules, reordering, detection and errors."""
import calendar
import dataclasses
import datetime

import pytest

import kavlo
from builders import icici_bank
from builders.bank_workbooks import sheetless_workbook
from builders.icici_bank import Statement, Txn

SAMPLE = "icici_detailed_statement_opTransactionHistory_anonymised.xls"


def ist(day):
    """Unix seconds of midnight Indian Standard Time at the start of the day."""
    return calendar.timegm(datetime.date.fromisoformat(day).timetuple()) - 19800


def parse(statement, **kwargs):
    return kavlo.parse(icici_bank.build(statement), **kwargs)


def realistic():
    return Statement(icici_bank.sample_transactions())


def rows_of(result):
    return result["data"]["transactions"]["transaction"]


# The 03/04 day is printed ATM first; its balances chain only with the card payment first.
EXPECTED_TRANSACTIONS = [
    ("2024-04-01", "DEBIT", "UPI", 412.5, 48587.5, "UPI/412345678901/Groceries/rahul@okaxis/AXIS BANK/AXI", "-"),
    ("2024-04-02", "CREDIT", "FT", 85000.0, 133587.5, "NEFT-ICICN52024040200012345-ACME SOFTWARE PVT LTD", "-"),
    ("2024-04-03", "DEBIT", None, 2310.0, 131277.5, "VPS/BIGBASKET/BANGALORE/4160", "-"),
    ("2024-04-03", "DEBIT", "CASH", 10000.0, 121277.5, "ATM/CASH WDL/MG ROAD BANGALORE", "-"),
    ("2024-04-10", "DEBIT", "FT", 25000.0, 96277.5, "MMT/IMPS/410512345678/Rent April/RAHUL K/HDFC", "410512345678"),
    ("2024-04-15", "CREDIT", "CASH", 5000.0, 101277.5, "CASH DEP MG ROAD", "-"),
    ("2024-04-30", "CREDIT", None, 312.0, 101589.5, "445601012345:Int.Pd:01-04-2024 to 30-04-2024", "-"),
]


def expected_transactions(schema):
    out = []
    for day, kind, mode, amount, balance, narration, reference in EXPECTED_TRANSACTIONS:
        when = ist(day) if schema == "kavlo" else day
        row = {"type": kind, "amount": amount, "currentBalance": balance, "narration": narration,
               "reference": reference, "transactionTimestamp": when, "valueDate": when}
        if mode:
            row["mode"] = mode
        out.append(row)
    return out


EXPECTED_VALIDATION = {
    "overall": "passed",
    "row_level": {"checked_rows": 7, "failed_rows": [], "passed": True},
    "summary_level": {
        "declared": {"checks": [], "passed": True},
        "derived": {"checks": [{"name": "computed_closing_balance", "passed": True, "source": "derived",
                                "computed": 101589.5}], "passed": True},
        "passed": True,
    },
}


def test_realistic_statement_in_the_kavlo_schema():
    result = parse(realistic(), filename="OpTransactionHistory03-05-2024.xls")
    assert (result["format"], result["detection"]["reason"]) == ("ba-icici", "icici-bank-title")
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "00XXXXXX7890",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{"name": "ASHA RAO"}]}},
        "summary": {"currentBalance": 101589.5, "kavlo": {"openingBalance": 49000.0}},
        "transactions": {
            "startDate": ist("2024-04-01"),
            "endDate": ist("2024-04-30"),
            "transaction": expected_transactions("kavlo"),
            "kavlo": {"reordered": True},
        },
        "kavlo": {
            "institutionName": "ICICI Bank",
            "generatedDate": ist("2024-05-03"),
            "generatedDateDerived": True,
            "dateOnlyPaths": ["kavlo.generatedDate", "transactions.transaction.transactionTimestamp"],
        },
    }


def test_realistic_statement_in_the_rebit_schema():
    result = parse(realistic(), filename="OpTransactionHistory03-05-2024.xls", schema="rebit")
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "00XXXXXX7890",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{"name": "ASHA RAO"}]}},
        "summary": {"currentBalance": 101589.5},
        "transactions": {
            "startDate": "2024-04-01",
            "endDate": "2024-04-30",
            "transaction": expected_transactions("rebit"),
        },
    }


def test_real_export_flags_exactly_the_two_rows_its_anonymiser_broke(samples):
    result = kavlo.parse((samples / "bank-xls" / SAMPLE).read_bytes(), filename=SAMPLE)
    assert (result["format"], result["detection"]["confidence"]) == ("ba-icici", "strong")
    data = result["data"]
    rows = rows_of(result)
    assert len(rows) == 9
    assert [r["type"] for r in rows] == ["DEBIT"] * 7 + ["CREDIT", "DEBIT"]
    assert [r.get("mode") for r in rows] == [None, "UPI", "UPI", "UPI", "UPI", None, None, "FT", None]
    assert rows[0]["narration"] == "APY_dsfag"
    assert data["maskedAccNumber"] == ""  # the anonymised account cell has no " - " holder part
    assert data["profile"]["holders"] == {"type": "SINGLE", "holder": []}
    assert data["summary"] == {"currentBalance": 107998.72, "kavlo": {"openingBalance": 155665.51}}
    assert "kavlo" not in data["transactions"]  # no order of the first day chains, so none is imposed
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (ist("2025-01-01"),
                                                                                    ist("2025-01-04"))
    assert "generatedDate" not in data["kavlo"]

    validation = result["validation"]
    assert validation["overall"] == "warning"
    assert validation["row_level"] == {"checked_rows": 9, "passed": False, "failed_rows": [
        {"narration": "YES BANK LIMITE", "row_index": 6,
         "expected_balance": "154201.51", "actual_balance": "154241.51", "delta": "-40.00"},
        {"narration": "MMT/IMPS/sdf/Rent Jan 25 KHU/sdfds Rizw/H", "row_index": 7,
         "expected_balance": "184241.51", "actual_balance": "124241.51", "delta": "60000.00"},
    ]}
    assert validation["summary_level"]["derived"]["checks"] == [
        {"name": "computed_closing_balance", "passed": False, "source": "derived", "computed": 167958.72,
         "delta": -59960.0}]


def test_two_account_rows_make_joint_holders_and_the_second_number_wins():
    statement = dataclasses.replace(realistic(), holders=[("001234567890", "ASHA RAO"), ("009876543210", "RAVI RAO")])
    data = parse(statement)["data"]
    assert data["maskedAccNumber"] == "00XXXXXX3210"
    assert data["profile"]["holders"] == {"type": "JOINT", "holder": [{"name": "ASHA RAO"}, {"name": "RAVI RAO"}]}


@pytest.mark.parametrize("cell", [
    "{number} (INR) - {name}",
    "{number}(INR)  - {name}",  # the currency glued to the number
    "{number}( INR ) - {name}",
    "{number} (INR)  - {name}",
    "( INR ){number} - {name}",
])
def test_the_currency_beside_the_account_number_is_no_part_of_it(cell):
    data = parse(dataclasses.replace(realistic(), account_cell=cell))["data"]
    assert data["maskedAccNumber"] == "00XXXXXX7890"
    assert data["profile"]["holders"]["holder"] == [{"name": "ASHA RAO"}]


def test_deposit_wins_over_withdrawal_and_rows_without_either_are_dropped():
    txns = [
        Txn("01/04/2024", "BOTH", "100.00", "40.00", "1040.00"),
        Txn("02/04/2024", "NEITHER", "0.0", "0.0", "1040.00"),
        Txn("03/04/2024", "UNREADABLE", "abc", "0.0", "1040.00"),
        Txn("31/04/2024", "NO SUCH DAY", "10.00", "0.0", "1030.00"),
    ]
    result = parse(Statement(txns))
    assert [(r["narration"], r["type"], r["amount"], r.get("valueDate")) for r in rows_of(result)] == [
        ("BOTH", "CREDIT", 40.0, ist("2024-04-01")),
        ("NO SUCH DAY", "DEBIT", 10.0, None),  # undated, and the report says why it cannot pass
    ]
    assert result["validation"]["overall"] == "failed"
    assert result["validation"]["unreadable_values"] == [{"what": "date", "text": "31/04/2024"}]


def test_rows_outside_the_table_are_not_transactions():
    looks_like_one = ["1", "01/04/2024", "01/04/2024", "-", "BEFORE THE HEADING", "5.00", "0.0", "95.00"]
    after = ["9", "30/04/2024", "30/04/2024", "-", "AFTER THE LEGEND", "5.00", "0.0", "90.00"]
    statement = Statement([Txn("01/04/2024", "ONLY ONE", "10.00", "0.0", "90.00")],
                          rows_before_table=[looks_like_one], rows_after_legend=[after])
    assert [r["narration"] for r in rows_of(parse(statement))] == ["ONLY ONE"]


MODES = [
    ("UPI/412345/Groceries", "UPI"),
    ("upi/412345/lower case", None),
    ("MMT/IMPS/410512345678/Rent", "FT"),
    ("neft-icicn5202404/lower case", "FT"),
    ("ATM/CASH WDL", "CASH"),
    ("NFS/atm wdl", None),
    ("CASH DEP BRANCH", "CASH"),
    ("BY CASH", None),
    ("VPS/UPI/NEFT", "FT"),
    ("BIL/ONL/0012345/AMAZON", None),
]


def test_modes_from_remarks():
    txns = [Txn("01/04/2024", text, "1.00", "0.0", str(1000 - i)) for i, (text, _) in enumerate(MODES)]
    rows = rows_of(parse(Statement(txns)))
    assert [(r["narration"], r.get("mode")) for r in rows] == MODES


def test_statement_without_transactions():
    result = parse(Statement([]), filename="statement.xls")
    data = result["data"]
    assert data["transactions"] == {"transaction": []}
    assert data["summary"] == {"currentBalance": 0}
    assert data["kavlo"] == {"institutionName": "ICICI Bank"}
    assert result["validation"]["row_level"] == {"checked_rows": 0, "failed_rows": [], "passed": True}
    assert result["validation"]["summary_level"]["derived"]["checks"] == []


@pytest.mark.parametrize("filename, generated", [
    ("OpTransactionHistory01-04-2024.xls", ist("2024-04-01")),
    ("OpTransactionHistory31-02-2024.xls", None),
    ("OpTransactionHistory.xls", None),
])
def test_generated_date_from_the_file_name(filename, generated):
    block = parse(realistic(), filename=filename)["data"]["kavlo"]
    assert block.get("generatedDate") == generated
    assert ("generatedDateDerived" in block) == (generated is not None)
    assert ("kavlo.generatedDate" in block["dateOnlyPaths"]) == (generated is not None)


def test_detection_strength_and_ranking_against_hdfc():
    strong = kavlo.detect(icici_bank.build(realistic()))
    assert (strong["format"], strong["confidence"], strong["reason"]) == ("ba-icici", "strong", "icici-bank-title")
    assert strong["candidates"] == []

    rows = icici_bank.build_rows(realistic())
    rows = [row for row in rows if row[0] not in ("DETAILED STATEMENT", "Legends Used in Account Statement")]
    weak = kavlo.detect(icici_bank.write_xls(rows))
    assert (weak["format"], weak["confidence"], weak["reason"]) == ("ba-icici", "weak", "icici-bank-columns")


def test_errors():
    with pytest.raises(kavlo.KavloParseError) as not_a_workbook:
        kavlo.parse(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 40, **{"as": "ba-icici"})
    assert not_a_workbook.value.kind == "invalid_format"
    assert "Failed to open workbook: " in str(not_a_workbook.value)

    with pytest.raises(kavlo.KavloParseError) as no_sheets:
        kavlo.parse(sheetless_workbook(), **{"as": "ba-icici"})
    assert no_sheets.value.kind == "invalid_format"
    assert str(no_sheets.value).endswith("No sheets found in workbook")
