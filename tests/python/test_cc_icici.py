"""ICICI Bank credit card statements end to end: the CSV and the legacy Excel shapes."""
import pytest

import kavlo
from builders import icici_card
from card_expect import VERSION, check, ist, keys_anywhere, validation

# --- CSV -------------------------------------------------------------------------------

CSV_DATA = {
    "kavlo": {
        "dateOnlyPaths": ["transactions.transaction.txnDate", "transactions.transaction.valueDate"],
        "institutionName": "ICICI Bank",
    },
    "maskedAccNumber": "4315XXXXXXXX7788",
    "profile": {"holders": {"holder": [{
        "address": "FLAT 4, SUNRISE APARTMENTS MG ROAD PUNE",
        "cards": {"card": [
            {"cardType": "VISA", "maskedCardNumber": "4315XXXXXXXX7788", "primary": "YES"},
            {"cardType": "MASTER_CARD", "maskedCardNumber": "5243XXXXXXXX9876", "primary": "NO"},
        ]},
        "name": "ASHA RAO",
    }]}},
    "summary": {"kavlo": {
        "ownerCreditBreakdown": {"ASHA RAO": 5000.0},
        "ownerDebitBreakdown": {"ASHA RAO": 5250.0},
        "paymentCredit": 5000.0,
        "purchasesDebits": 5250.0,
        "rewardPointsSummary": {
            "adjustedLapsed": 0, "closingBalance": 0, "defaultRewards": 52, "disbursed": 0, "earned": 52,
            "expiringIn30Days": None, "expiringIn60Days": None, "openingBalance": 0,
        },
        "rewardPrograms": [],
    }},
    "transactions": {
        "startDate": ist(2024, 3, 1),
        "endDate": ist(2024, 3, 7),
        "transaction": [
            {"amount": 5000.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 0},
             "maskedCardNumber": "4315XXXXXXXX7788", "narration": "BBPS PAYMENT RECEIVED",
             "txnDate": ist(2024, 3, 1), "txnId": "7260002", "txnType": "CREDIT", "valueDate": ist(2024, 3, 1)},
            {"amount": 1250.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 12},
             "maskedCardNumber": "4315XXXXXXXX7788", "narration": "SWIGGY BANGALORE",
             "txnDate": ist(2024, 3, 5), "txnId": "7260001", "txnType": "DEBIT", "valueDate": ist(2024, 3, 5)},
            {"amount": 4000.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 40},
             "maskedCardNumber": "5243XXXXXXXX9876", "narration": "AMAZON PAY INDIA",
             "txnDate": ist(2024, 3, 7), "txnId": "7260003", "txnType": "DEBIT", "valueDate": ist(2024, 3, 7)},
        ],
    },
    "type": "credit_card",
    "version": VERSION,
}


def test_csv_statement_in_both_schemas():
    result = kavlo.parse(icici_card.build_csv(), filename=icici_card.CSV_FILE_NAME)
    assert result["format"] == "cc-icici"
    assert result["detection"] == {
        "candidates": [], "confidence": "strong", "container": "text",
        "file": {"modified_timestamp": None, "name": icici_card.CSV_FILE_NAME, "size": len(icici_card.build_csv())},
        "filename_hint": "cc-icici", "format": "cc-icici", "reason": "icici-card-csv",
    }
    assert result["data"] == CSV_DATA
    assert result["validation"] == validation()

    rebit = kavlo.parse(icici_card.build_csv(), schema="rebit")["data"]
    assert "kavlo" not in set(keys_anywhere(rebit))
    assert rebit["transactions"]["transaction"][0] == {
        "amount": 5000.0, "maskedCardNumber": "4315XXXXXXXX7788", "narration": "BBPS PAYMENT RECEIVED",
        "txnDate": "2024-03-01", "txnId": "7260002", "txnType": "CREDIT", "valueDate": "2024-03-01",
    }
    assert rebit["transactions"]["startDate"] == "2024-03-01"


def test_csv_generated_date_comes_only_from_the_modification_time():
    data = kavlo.parse(icici_card.build_csv(), modified_timestamp=1700000000)["data"]
    assert data["kavlo"]["generatedDate"] == 1700000000
    assert data["kavlo"]["generatedDateDerived"] is True


def lines_with_table(*rows):
    return icici_card.csv_lines()[:7] + list(rows)


@pytest.mark.parametrize("rows, kind, message", [
    (['"05-Mar-24","1","SHOP","0","0","10.00",""'], "unsupported",
     "Feature not supported: this ICICI card CSV covers a date range rather than one statement; "
     "download each monthly statement instead"),
    (['"05/03/2024","1","SHOP","0","0","10.00","","x"'], "parse_error",
     "Parse Error: unreadable transaction row in ICICI card CSV"),
    (['"05/03/2024","1","SHOP","0","0","1O.00",""'], "parse_error", "Parse Error: unreadable amount in ICICI card CSV"),
])
def test_csv_rows_that_end_the_parse(rows, kind, message):
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(icici_card.build_csv(lines_with_table(*rows)), **{"as": "cc-icici"})
    assert (raised.value.kind, str(raised.value)) == (kind, message)


def test_csv_probe_answers():
    range_dated = icici_card.build_csv(lines_with_table('"05-Mar-24","1","SHOP","0","0","10.00",""'))
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.detect(range_dated)
    assert raised.value.kind == "unrecognized_format"

    heading_only = kavlo.detect(icici_card.build_csv(lines_with_table()))
    assert (heading_only["format"], heading_only["confidence"], heading_only["reason"]) == (
        "cc-icici", "weak", "icici-card-csv-header")

    unmarked = [line for line in icici_card.csv_lines() if "Accountno:" not in line]
    with pytest.raises(kavlo.KavloParseError):
        kavlo.detect(icici_card.build_csv(unmarked))


def test_csv_failures_before_the_table():
    # A bad byte early makes the file binary; past the text sniffing window it reaches the reader.
    text = icici_card.build_csv() + b'"2","2018-07-05 00:00:00.0","Pay on time"\r\n' * 250
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(text + b"\xff\xfe", **{"as": "cc-icici"})
    assert (raised.value.kind, str(raised.value)) == (
        "invalid_format", f"Invalid Format: Invalid UTF-8: invalid byte sequence at byte offset {len(text)}")
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(b'"Accountno:","1"\r\n"Customer Name:","X"\r\n', **{"as": "cc-icici"})
    assert str(raised.value) == "Invalid Format: not an ICICI credit card CSV: no transaction table"


# The real downloads in the shared samples, read in place.
REAL_CSV = {
    "icici_credit_card_anonymised_khuzema.csv": {
        "card": "XXXXXXXXXXXXXXXX", "name": "XXSASDSDSWGSGS", "count": 10, "credits": 12.0, "debits": 8554.88,
        "points": 106, "start": ist(2024, 12, 29), "end": ist(2025, 1, 21),
    },
    "icici_credit_card_monthly_paisa.csv": {
        "card": "0049XXXXXXXX4939", "name": "John Doe", "count": 3, "credits": 0.0, "debits": 1370.37,
        "points": 3, "start": ist(2023, 3, 1), "end": ist(2023, 3, 1),
    },
}


@pytest.mark.parametrize("name", sorted(REAL_CSV))
def test_real_icici_csv_downloads(samples, name):
    expected = REAL_CSV[name]
    result = kavlo.parse((samples / "card-csv" / name).read_bytes(), filename=name)
    data = result["data"]
    assert (result["format"], result["detection"]["reason"]) == ("cc-icici", "icici-card-csv")
    assert data["maskedAccNumber"] == expected["card"]
    holder = data["profile"]["holders"]["holder"][0]
    assert holder["name"] == expected["name"]
    assert holder["cards"]["card"] == [{"cardType": "OTHERS", "maskedCardNumber": expected["card"], "primary": "YES"}]
    transactions = data["transactions"]
    assert len(transactions["transaction"]) == expected["count"]
    assert (transactions["startDate"], transactions["endDate"]) == (expected["start"], expected["end"])
    figures = data["summary"]["kavlo"]
    assert (figures["paymentCredit"], figures["purchasesDebits"]) == (expected["credits"], expected["debits"])
    assert figures["ownerDebitBreakdown"] == {expected["name"]: expected["debits"]}
    assert figures["rewardPointsSummary"]["earned"] == expected["points"]


def test_real_tilde_delimited_hdfc_download_is_no_shape_we_read(samples):
    data = (samples / "card-csv" / "hdfc_credit_card_tilde_delimited_anonymised.csv").read_bytes()
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(data)
    assert (raised.value.kind, str(raised.value)) == (
        "unrecognized_format", "Unrecognized statement format (text file)")
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(data, **{"as": "cc-icici"})
    assert str(raised.value) == "Invalid Format: not an ICICI credit card CSV: no transaction table"
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(data, **{"as": "cc-hdfc"})
    # Read as one sheet of comma-separated cells, the "~"-delimited text holds no HDFC card table.
    assert raised.value.kind == "parse_error"


# --- workbook ----------------------------------------------------------------------------

WORKBOOK_DATA = {
    "kavlo": {
        "dateOnlyPaths": ["kavlo.generatedDate", "transactions.transaction.txnDate",
                          "transactions.transaction.valueDate"],
        "generatedDate": ist(2024, 3, 15),
        "generatedDateDerived": True,
        "institutionName": "ICICI Bank",
    },
    "maskedAccNumber": "",
    "profile": {"holders": {"holder": [{"name": "ASHA RAO"}]}},
    "summary": {
        "availableCredit": 196800.0,
        "cashLimit": 80000.0,
        "creditLimit": 200000.0,
        "dueDate": ist(2024, 4, 4),
        "lastStatementDate": ist(2024, 3, 15),
        "minDueAmount": 160.0,
        "totalDueAmount": 3200.0,
        "kavlo": {
            "openingBalance": 5000.0,
            "ownerCreditBreakdown": {"ASHA RAO": 5000.0},
            "ownerDebitBreakdown": {"ASHA RAO": 3200.0},
            "paymentCredit": 5000.0,
            "purchasesDebits": 3200.0,
            "rewardPointsSummary": {
                "adjustedLapsed": 0, "closingBalance": 0, "defaultRewards": 32, "disbursed": 0, "earned": 32,
                "expiringIn30Days": None, "expiringIn60Days": None, "openingBalance": 0,
            },
            "rewardPrograms": [],
        },
    },
    "transactions": {
        "startDate": ist(2024, 2, 16),
        "endDate": ist(2024, 3, 15),
        "transaction": [
            {"amount": 5000.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 0}, "narration": "BBPS PAYMENT RECEIVED",
             "txnDate": ist(2024, 2, 16), "txnType": "CREDIT", "valueDate": ist(2024, 2, 16)},
            {"amount": 1200.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 12}, "narration": "AMAZON PAY INDIA",
             "txnDate": ist(2024, 2, 20), "txnType": "DEBIT", "valueDate": ist(2024, 2, 20)},
            {"amount": 2000.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 20}, "narration": "SWIGGY BANGALORE",
             "txnDate": ist(2024, 3, 3), "txnType": "DEBIT", "valueDate": ist(2024, 3, 3)},
        ],
    },
    "type": "credit_card",
    "version": VERSION,
}


def test_workbook_statement_in_both_schemas():
    result = kavlo.parse(icici_card.build_workbook(), filename=icici_card.WORKBOOK_FILE_NAME)
    assert (result["format"], result["detection"]["reason"], result["detection"]["confidence"]) == (
        "cc-icici", "icici-card-summary", "strong")
    assert result["data"] == WORKBOOK_DATA
    assert result["validation"] == validation([
        check("closing_balance_match", 3200.0, 3200.0), check("txn_credits_match", 5000.0, 5000.0),
        check("txn_debits_match", 3200.0, 3200.0), check("owner_credits_match", 5000.0, 5000.0),
        check("owner_debits_match", 3200.0, 3200.0),
    ])
    rebit = kavlo.parse(icici_card.build_workbook(), filename=icici_card.WORKBOOK_FILE_NAME, schema="rebit")["data"]
    assert "kavlo" not in set(keys_anywhere(rebit))
    assert rebit["transactions"]["transaction"][0]["txnDate"] == "2024-02-16"
    assert rebit["summary"]["lastStatementDate"] == "2024-03-15"


def workbook_with(header_changes=(), rows=()):
    """The realistic statement with some label rows replaced or removed and other transactions."""
    changed = dict(header_changes)
    header = []
    for row in icici_card.header_rows():
        row = list(row)
        for column in (0, 8):
            if len(row) > column and row[column] in changed:
                row[column] = row[column + 4] = None
        header.append(row)
    header += [icici_card.labels(label, value) for label, value in header_changes if value is not None]
    table = icici_card.transaction_rows()[:1] + list(rows)
    return kavlo.parse(icici_card.build_workbook(header + table), **{"as": "cc-icici"})


@pytest.mark.parametrize("cell, expected", [
    ("05/03/2024", ist(2024, 3, 5)),
    ("5-Mar-24", ist(2024, 3, 5)),
    ("05/03", ist(2024, 3, 5)),          # the year comes from the statement date
    ("28-dec", ist(2023, 12, 28)),       # a December row on a March statement is last year's
    ("31/02", ist(2024, 3, 15)),         # no such day: the statement date
    ("Total", None),
])
def test_workbook_transaction_dates(cell, expected):
    result = workbook_with(rows=[icici_card.transaction(cell, "ROW", "10.00 Dr.")])
    transaction = result["data"]["transactions"]["transaction"][0]
    assert transaction.get("txnDate") == expected
    assert transaction.get("valueDate") == expected
    assert "transactions.transaction.txnDate" in result["data"]["kavlo"]["dateOnlyPaths"]


@pytest.mark.parametrize("amount, direction, figure", [
    ("1,234.50 Cr.", "CREDIT", 1234.5),
    ("1,234.50 Dr.", "DEBIT", 1234.5),
    ("INR -1,234.50", "DEBIT", 1234.5),
    ("1,234.50 CR", "DEBIT", 0.0),       # only "Cr." marks a credit; the rest does not read
    ("", "DEBIT", 0.0),
])
def test_workbook_amounts(amount, direction, figure):
    transaction = workbook_with(rows=[icici_card.transaction("05/03/2024", "ROW", amount)])["data"]["transactions"][
        "transaction"][0]
    assert (transaction["txnType"], transaction["amount"]) == (direction, figure)


def test_workbook_period_and_checks_follow_the_rows_present():
    without_period = workbook_with([("Statement Period", None)])["data"]["transactions"]
    assert (without_period["startDate"], without_period["endDate"]) == (ist(2024, 2, 16), ist(2024, 3, 15))
    assert without_period["kavlo"] == {"startDateDerived": True, "endDateDerived": True}

    undated = workbook_with([("Statement Period", None), ("Statement Date", None)],
                            [icici_card.transaction("07/03/2024", "B", "1.00"),
                             icici_card.transaction("02/03/2024", "A", "1.00")])["data"]["transactions"]
    assert (undated["startDate"], undated["endDate"]) == (ist(2024, 3, 2), ist(2024, 3, 7))

    result = workbook_with([("Payments and Other Credits", None), ("Total Amount Due", None)])
    names = [c["name"] for c in result["validation"]["summary_level"]["declared"]["checks"]]
    assert names == ["txn_credits_match", "txn_debits_match", "owner_credits_match", "owner_debits_match"]
    assert result["data"]["summary"]["kavlo"]["paymentCredit"] == 0.0
    assert "totalDueAmount" not in result["data"]["summary"]


def test_workbook_probe_answers():
    weak = [icici_card.labels("Card Holder Name", "ASHA RAO")]
    detection = kavlo.detect(icici_card.build_workbook(weak))
    assert (detection["format"], detection["confidence"], detection["reason"]) == ("cc-icici", "weak",
                                                                                   "icici-card-fields")
    with pytest.raises(kavlo.KavloParseError):
        kavlo.detect(icici_card.build_workbook([["ICICI Bank"], ["Statement Date", "15/03/2024"]]))


def test_workbook_without_sheets_or_unreadable():
    with pytest.raises(kavlo.KavloParseError) as raised:
        kavlo.parse(b"PK\x03\x04 not really a zip", **{"as": "cc-icici"})
    assert raised.value.kind == "invalid_format"
