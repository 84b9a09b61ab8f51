"""HDFC Bank account statements end to end: the generated export read in both schemas, the
rules of its row scan, its checks, detection and errors."""
import calendar
import dataclasses
import datetime
from decimal import Decimal as D

import pytest

import kavlo
from builders import hdfc_bank
from builders.bank_workbooks import sheetless_workbook
from builders.hdfc_bank import Statement, Txn


def ist(day, time="00:00:00"):
    """Unix seconds of a day (and time) in Indian Standard Time."""
    when = datetime.datetime.strptime(f"{day} {time}", "%Y-%m-%d %H:%M:%S")
    return calendar.timegm(when.timetuple()) - 19800


def parse(statement, **kwargs):
    return kavlo.parse(hdfc_bank.build(statement), **kwargs)


def realistic():
    return Statement(hdfc_bank.sample_transactions(), page_size=4)


def rows_of(result):
    return result["data"]["transactions"]["transaction"]


def one_row(txn, **fields):
    """A statement holding one transaction row (plus the given statement fields)."""
    return Statement([txn], summary=None, **fields)


EXPECTED_TRANSACTIONS = [
    ("2024-04-01", "DEBIT", "UPI", 412.5, 48587.5, "UPI-SWIGGY-SWIGGY@ICICI-ICIC0DC0099-409112345678-PAYMENT",
     "0000409112345678", True),
    ("2024-04-02", "CREDIT", None, 85000.0, 133587.5, "NEFT CR-ICIC0000001-ACME SOFTWARE PVT LTD-APR SALARY",
     "ICICN52024040200012345", True),
    ("2024-04-03", "DEBIT", "CARD", 2310.0, 131277.5, "POS 416021XXXXXX1234 BIGBASKET", "0000000000000000", True),
    ("2024-04-05", "DEBIT", "CASH", 10000.0, 121277.5, "NWD-416021XXXXXX1234-ATM WDL MG ROAD", "0000409500001111",
     True),
    ("2024-04-10", "DEBIT", "CARD", 23456.78, 97820.72, "IB BILLPAY DR-HDFCCCPAY-416021XXXXXX1234", None, True),
    ("2024-04-15", "DEBIT", None, 25000.0, 72820.72, "IMPS-410512345678-RAHUL K-HDFC-XXXXXXX1234-RENT",
     "0000410512345678", True),
    ("2024-04-30", "CREDIT", None, 312.0, 73132.72, "CREDIT INTEREST CAPITALISED", None, False),
]


def expected_transactions(schema):
    out = []
    for day, kind, mode, amount, balance, narration, reference, has_value_date in EXPECTED_TRANSACTIONS:
        row = {"type": kind, "amount": amount, "currentBalance": balance, "narration": narration,
               "transactionTimestamp": ist(day) if schema == "kavlo" else day}
        if mode:
            row["mode"] = mode
        if reference:
            row["reference"] = reference
        if has_value_date:
            row["valueDate"] = ist(day) if schema == "kavlo" else day
        out.append(row)
    return out


EXPECTED_VALIDATION = {
    "overall": "passed",
    "row_level": {"checked_rows": 7, "failed_rows": [], "passed": True},
    "summary_level": {
        "declared": {"checks": [
            {"name": "total_debits_match", "passed": True, "source": "declared", "declared": 61179.28,
             "computed": 61179.28},
            {"name": "total_credits_match", "passed": True, "source": "declared", "declared": 85312.0,
             "computed": 85312.0},
            {"name": "opening_balance_match", "passed": True, "source": "declared", "declared": 49000.0,
             "computed": 49000.0},
            {"name": "closing_balance_match", "passed": True, "source": "declared", "declared": 73132.72,
             "computed": 73132.72},
        ], "passed": True},
        "derived": {"checks": [], "passed": True},
        "passed": True,
    },
}


def test_realistic_statement_in_the_kavlo_schema():
    result = parse(realistic(), filename="Acct_Statement_XX6789_02052024.xls")
    assert result["format"] == "ba-hdfc"
    assert result["institution"] == "HDFC Bank"
    assert result["detection"]["reason"] == "hdfc-bank-header"
    assert result["detection"]["confidence"] == "strong"
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "50XXXXXXXX6789",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{
            "name": "ASHA RAO",
            "address": "12 LAKE VIEW ROAD, KORAMANGALA, BANGALORE 560034",
            "nominee": "REGISTERED",
            "kavlo": {"customerId": "12345678"},
        }]}},
        "summary": {
            "currentBalance": 73132.72,
            "currency": "INR",
            "branch": "MG ROAD",
            "ifscCode": "HDFC0000123",
            "micrCode": "560240012",
            "openingDate": ist("2015-06-12"),
            "currentOdLimit": 0.0,
            "kavlo": {"openingBalance": 49000.0, "accountProduct": "SAVINGS MAX"},
        },
        "transactions": {
            "startDate": ist("2024-04-01"),
            "endDate": ist("2024-04-30"),
            "transaction": expected_transactions("kavlo"),
        },
        "kavlo": {
            "institutionName": "HDFC Bank",
            "generatedDate": ist("2024-05-02", "10:15:30"),
            "dateOnlyPaths": ["transactions.transaction.transactionTimestamp"],
        },
    }


def test_realistic_statement_in_the_rebit_schema():
    result = parse(realistic(), schema="rebit")
    assert result["schema"] == "rebit"
    assert result["validation"] == EXPECTED_VALIDATION
    assert result["data"] == {
        "type": "deposit",
        "maskedAccNumber": "50XXXXXXXX6789",
        "version": 1.100000023841858,
        "profile": {"holders": {"type": "SINGLE", "holder": [{
            "name": "ASHA RAO",
            "address": "12 LAKE VIEW ROAD, KORAMANGALA, BANGALORE 560034",
            "nominee": "REGISTERED",
        }]}},
        "summary": {
            "currentBalance": 73132.72,
            "currency": "INR",
            "branch": "MG ROAD",
            "ifscCode": "HDFC0000123",
            "micrCode": "560240012",
            "openingDate": "2015-06-12",
            "currentOdLimit": 0.0,
        },
        "transactions": {
            "startDate": "2024-04-01",
            "endDate": "2024-04-30",
            "transaction": expected_transactions("rebit"),
        },
    }


def test_page_breaks_do_not_lose_or_add_rows():
    one_page = parse(dataclasses.replace(realistic(), page_size=100))
    every_row_a_page = parse(dataclasses.replace(realistic(), page_size=1))
    assert rows_of(one_page) == rows_of(every_row_a_page) == expected_transactions("kavlo")


NO_ROW = object()


# A date of eight or more characters in neither form is no day: the row stays, without a
# timestamp, and the report cannot pass a statement with a row it cannot date.
@pytest.mark.parametrize("cell, expected_day", [
    ("01/04/24", "2024-04-01"),
    ("01/04/2024", "2024-04-01"),
    ("2024-04-01", None),
    ("31/02/2024", None),
    ("1/4/24", NO_ROW),             # shorter than a date: not a transaction row
])
def test_transaction_dates(cell, expected_day):
    txn = Txn(cell, "NEFT DR", "", "", D("10"), None, D("90"))
    result = parse(one_row(txn))
    rows = rows_of(result)
    if expected_day is NO_ROW:
        assert rows == []
    elif expected_day is None:
        assert [r.get("transactionTimestamp") for r in rows] == [None]
        assert result["validation"]["overall"] == "failed"
        assert result["validation"]["unreadable_values"] == [{"what": "date", "text": cell}]
    else:
        assert [r["transactionTimestamp"] for r in rows] == [ist(expected_day)]
        assert "unreadable_values" not in result["validation"]


def test_withdrawal_wins_over_deposit_and_empty_rows_do_not_end_the_table():
    txns = [
        Txn("01/04/24", "BOTH FILLED", "", "", D("100"), D("40"), D("900")),
        Txn("02/04/24", "NEITHER", "", "", None, D("0"), D("900")),
        Txn("03/04/24", "TEXT AMOUNTS", "", "", "1,000.50", None, "-100.50"),
        Txn("04/04/24", "UNREADABLE BALANCE", "", "", None, D("5"), "n/a"),
    ]
    rows = rows_of(parse(Statement(txns, summary=None)))
    assert [(r["narration"], r["type"], r["amount"], r["currentBalance"]) for r in rows] == [
        ("BOTH FILLED", "DEBIT", 100.0, 900.0),
        ("TEXT AMOUNTS", "DEBIT", 1000.5, -100.5),
        ("UNREADABLE BALANCE", "CREDIT", 5.0, 0.0),
    ]


# A withdrawal reversed: printed as a negative withdrawal, the balance back up by as much. The
# mirror: a deposit reversed. The bank's summary nets each out of its own column.
REVERSED_WITHDRAWAL = [
    Txn("01/04/24", "POS 416021XXXXXX1234 ELECTRONICS", "", "01/04/24", D("1299.00"), None, D("8701.00")),
    Txn("03/04/24", "REV-POS 416021XXXXXX1234 ELECTRONICS", "", "03/04/24", D("-1299.00"), None, D("10000.00")),
    Txn("04/04/24", "NEFT CR-REFUND", "", "04/04/24", None, D("500.00"), D("10500.00")),
]
REVERSED_DEPOSIT = [
    Txn("01/04/24", "NEFT CR-ACME", "", "01/04/24", None, D("1299.00"), D("11299.00")),
    Txn("03/04/24", "REV-NEFT CR-ACME", "", "03/04/24", None, D("-1299.00"), D("10000.00")),
    Txn("04/04/24", "ATM WDL", "", "04/04/24", D("500.00"), None, D("9500.00")),
]


def as_text(txns):
    """The same rows with their amounts written as text cells with separators."""
    text = lambda v: None if v is None else f"{v:,.2f}"
    return [dataclasses.replace(t, withdrawal=text(t.withdrawal), deposit=text(t.deposit)) for t in txns]


@pytest.mark.parametrize("build, txns, reversal", [
    (lambda t: hdfc_bank.build(Statement(t)), REVERSED_WITHDRAWAL, "CREDIT"),
    (lambda t: hdfc_bank.build(Statement(as_text(t))), REVERSED_WITHDRAWAL, "CREDIT"),
    (lambda t: hdfc_bank.build(Statement(t)), REVERSED_DEPOSIT, "DEBIT"),
    (hdfc_bank.build_delimited, REVERSED_WITHDRAWAL, "CREDIT"),
], ids=["number-cells", "text-cells", "deposit-reversed", "delimited"])
def test_a_reversal_printed_as_a_negative_amount_is_kept(build, txns, reversal):
    result = kavlo.parse(build(txns))
    assert result["validation"]["overall"] == "passed"
    assert result["validation"]["row_level"]["checked_rows"] == 3
    assert all(c["passed"] for c in result["validation"]["summary_level"]["declared"]["checks"])
    row = rows_of(result)[1]
    assert (row["type"], row["amount"], row["currentBalance"], row["narration"]) == (
        reversal, 1299.0, 10000.0, txns[1].narration)
    assert row["kavlo"] == {"reversal": True}
    assert all("kavlo" not in r for r in (rows_of(result)[0], rows_of(result)[2]))
    assert "kavlo" not in rows_of(kavlo.parse(build(txns), schema="rebit"))[1]


def test_the_summary_nets_reversals_out_of_their_own_column():
    result = parse(Statement(REVERSED_WITHDRAWAL))
    checks = {c["name"]: (c["declared"], c["computed"])
              for c in result["validation"]["summary_level"]["declared"]["checks"]}
    assert (checks["total_debits_match"], checks["total_credits_match"]) == ((0.0, 0.0), (500.0, 500.0))


def test_delimited_download_reads_as_the_workbook_does():
    data = hdfc_bank.build_delimited(hdfc_bank.sample_transactions())
    detection = kavlo.detect(data)
    assert (detection["format"], detection["confidence"], detection["reason"], detection["container"]) == (
        "ba-hdfc", "strong", "hdfc-bank-delimited", "text")
    result = kavlo.parse(data)
    assert rows_of(result) == rows_of(parse(realistic()))
    # The download is the table alone: no account fields, no summary to check against.
    assert result["data"]["maskedAccNumber"] == ""
    assert result["data"]["profile"]["holders"]["holder"] == [{"name": ""}]
    assert result["data"]["summary"] == {"currentBalance": 73132.72, "kavlo": {"openingBalance": 49000.0}}
    assert result["validation"]["overall"] == "passed"
    assert result["validation"]["row_level"]["checked_rows"] == 7


MODES = [
    ("UPI-RAHUL-RAHUL@OKAXIS-UTIB0000001-412345-UPI", "UPI"),
    ("SENT VIA UPI TO RAHUL", "UPI"),
    ("POS 416021XXXXXX1234 AMAZON", "CARD"),
    ("IB BILLPAY DR-HDFCCCPAY-416021", "CARD"),
    ("POS-416021 SHOP", None),  # "POS" only counts with a space after it
    ("NWD-416021XXXXXX1234-ATM WDL", "CASH"),
    ("CASH DEPOSIT BY SELF", "CASH"),
    ("UPI-ATM-CASH", "UPI"),
    ("POS 4160 ATM CASH", "CARD"),
    ("NEFT DR-SBIN0000001-RAHUL", None),
    ("IMPS-410512345678-RAHUL", None),
    ("cash deposit", None),  # the rules are case-sensitive
]


def test_modes_from_narrations():
    txns = [Txn("01/04/24", text, "", "", D("1"), None, D(str(1000 - i))) for i, (text, _) in enumerate(MODES)]
    rows = rows_of(parse(Statement(txns, summary=None)))
    assert [(r["narration"], r.get("mode")) for r in rows] == MODES


def test_summary_row_with_only_three_cells_gives_only_the_opening_balance():
    statement = dataclasses.replace(realistic(), summary=["49,000.00", None, "5"])
    result = parse(statement)
    declared = result["validation"]["summary_level"]["declared"]["checks"]
    assert [c["name"] for c in declared] == ["opening_balance_match"]
    assert result["data"]["summary"]["currentBalance"] == 73132.72  # the last row's balance


def test_declared_opening_balance_off_by_one_fails_both_checks():
    figures = hdfc_bank.computed_summary(hdfc_bank.sample_transactions())
    figures[0] = "48,999.00"
    result = parse(dataclasses.replace(realistic(), summary=figures))
    validation = result["validation"]
    assert validation["overall"] == "failed"
    opening = validation["summary_level"]["declared"]["checks"][2]
    assert opening == {"name": "opening_balance_match", "passed": False, "source": "declared",
                       "declared": 48999.0, "computed": 49000.0, "delta": -1.0}
    assert validation["row_level"]["failed_rows"] == [{
        "narration": EXPECTED_TRANSACTIONS[0][5], "row_index": 0,
        "expected_balance": "48586.50", "actual_balance": "48587.5", "delta": "-1.00"}]
    assert result["data"]["summary"]["kavlo"]["openingBalance"] == 48999.0


def test_without_a_summary_the_opening_balance_comes_from_the_first_row():
    result = parse(dataclasses.replace(realistic(), summary=None))
    assert result["data"]["summary"]["kavlo"]["openingBalance"] == 49000.0
    assert result["data"]["summary"]["currentBalance"] == 73132.72
    assert result["validation"]["summary_level"]["declared"]["checks"] == []
    assert result["validation"]["row_level"]["checked_rows"] == 7


@pytest.mark.parametrize("text, nominee", [
    ("Registered", "REGISTERED"),
    ("Not-Registered", "NOT-REGISTERED"),
    ("Not Registered", "NOT-REGISTERED"),
    ("registered", None),
])
def test_nomination(text, nominee):
    holder = parse(dataclasses.replace(realistic(), nomination=text))["data"]["profile"]["holders"]["holder"][0]
    assert holder.get("nominee") == nominee


@pytest.mark.parametrize("cell, name", [
    ("MR  ASHA   RAO", "ASHA RAO"),
    ("Mrs. Asha Rao", "Asha Rao"),
    ("ASHA   K  RAO", "ASHA K RAO"),
])
def test_holder_name(cell, name):
    holder = parse(dataclasses.replace(realistic(), holder=cell))["data"]["profile"]["holders"]["holder"][0]
    assert holder["name"] == name


def test_header_fields_below_row_twenty_are_not_read():
    moved = [None] * 4 + ["Account No : 50100123456789   SAVINGS MAX", None, None]
    statement = dataclasses.replace(realistic(), extra_rows=[(13, [None] * 7), (20, moved)])
    data = parse(statement)["data"]
    assert data["maskedAccNumber"] == ""
    assert "accountProduct" not in data["summary"]["kavlo"]


@pytest.mark.parametrize("cell, generated", [
    ("02-May-2024 10:15:30", ist("2024-05-02", "10:15:30")),
    ("02-May-2024", ist("2024-05-02")),
    ("2024-05-02", None),
])
def test_generated_on(cell, generated):
    kavlo_block = parse(dataclasses.replace(realistic(), generated_on=cell), schema="kavlo")["data"]["kavlo"]
    assert kavlo_block.get("generatedDate") == generated
    assert kavlo_block["dateOnlyPaths"] == ["transactions.transaction.transactionTimestamp"]
    assert "generatedDateDerived" not in kavlo_block


def test_detection_strength():
    strong = kavlo.detect(hdfc_bank.build(realistic()))
    assert (strong["format"], strong["confidence"], strong["reason"]) == ("ba-hdfc", "strong", "hdfc-bank-header")

    # Without the bank line and the table heading only the account fields speak for it.
    rows = hdfc_bank.build_rows(Statement([], summary=None))
    rows = [[None if c in ("HDFC BANK Ltd.", "Chq./Ref.No.") else c for c in row] for row in rows]
    weak = kavlo.detect(hdfc_bank.write_xls(rows))
    assert (weak["format"], weak["confidence"], weak["reason"]) == ("ba-hdfc", "weak", "hdfc-bank-fields")


def test_statement_without_a_table():
    result = parse(Statement([], summary=None))
    data = result["data"]
    assert data["transactions"]["transaction"] == []
    assert data["summary"]["currentBalance"] == 0
    assert data["summary"]["kavlo"] == {"accountProduct": "SAVINGS MAX"}
    assert "dateOnlyPaths" not in data["kavlo"]
    assert result["validation"]["row_level"]["checked_rows"] == 0


def test_errors():
    with pytest.raises(kavlo.KavloParseError) as not_a_workbook:
        kavlo.parse(b"\x00\x01%%not a workbook%%", **{"as": "ba-hdfc"})
    assert not_a_workbook.value.kind == "invalid_format"
    assert "Failed to open workbook: " in str(not_a_workbook.value)

    # Text is read as the delimited download; one without its table holds nothing of a statement.
    with pytest.raises(kavlo.KavloParseError) as no_table:
        kavlo.parse(b"%%not a statement%%", **{"as": "ba-hdfc"})
    assert no_table.value.kind == "parse_error"
    assert str(no_table.value) == (
        "Parse Error: read as HDFC Bank account statement (ba-hdfc, as the caller stated), but nothing of a "
        "statement was found in it: no account number, transaction, holding or rate")

    with pytest.raises(kavlo.KavloParseError) as no_sheets:
        kavlo.parse(sheetless_workbook(), **{"as": "ba-hdfc"})
    assert no_sheets.value.kind == "invalid_format"
    assert str(no_sheets.value).endswith("No sheets found in workbook")


def test_free_text_that_reads_as_a_date_stays_text():
    txns = [Txn("01/04/24", "2024-01-15", "2024-01-14T18:30:00Z", "", D("10.00"), None, D("990.00"))]
    row = kavlo.parse(hdfc_bank.build(Statement(txns)))["data"]["transactions"]["transaction"][0]
    assert row["narration"] == "2024-01-15"
    assert row["reference"] == "2024-01-14T18:30:00Z"
    assert row["transactionTimestamp"] == 1711909800  # a date, written as midnight IST
