"""Axis Bank credit card statements (.xlsx) end to end, and how the card probes rank."""
import pytest

import kavlo
from builders import axis_card, hdfc_card
from builders.card_sheets import xls_bytes, xlsx_bytes
from card_expect import VERSION, check, ist, validation

DATA = {
    "kavlo": {
        "dateOnlyPaths": ["kavlo.generatedDate", "transactions.transaction.txnDate",
                          "transactions.transaction.valueDate"],
        "generatedDate": ist(2024, 3, 15),
        "generatedDateDerived": True,
        "institutionName": "Axis Bank",
    },
    "maskedAccNumber": "4315XXXXXXXX7788",
    "profile": {"holders": {"holder": [{
        "address": "FLAT 4, SUNRISE APARTMENTS MG ROAD, PUNE 411001",
        "cards": {"card": [{"cardType": "VISA", "maskedCardNumber": "4315XXXXXXXX7788", "primary": "YES"}]},
        "name": "ASHA RAO",
    }]}},
    "summary": {
        "creditLimit": 150000.0,
        "dueDate": ist(2024, 3, 25),
        "lastStatementDate": ist(2024, 3, 5),
        "minDueAmount": 180.0,
        "totalDueAmount": 3450.0,
        "kavlo": {
            "cardProduct": "My Zone",
            "openingBalance": 2000.0,
            "ownerCreditBreakdown": {"ASHA RAO": 2000.0},
            "ownerDebitBreakdown": {"ASHA RAO": 3450.0},
            "paymentCredit": 2000.0,
            "purchasesDebits": 3450.0,
            "rewardPrograms": [],
        },
    },
    "transactions": {
        "startDate": ist(2024, 2, 6),
        "endDate": ist(2024, 3, 5),
        "kavlo": {"endDateDerived": True, "startDateDerived": True},
        "transaction": [
            {"amount": 2000.0, "kavlo": {"owner": "ASHA RAO"}, "narration": "UPI PAYMENT RECEIVED",
             "txnDate": ist(2024, 2, 7), "txnType": "CREDIT", "valueDate": ist(2024, 2, 7)},
            {"amount": 1450.0, "kavlo": {"owner": "ASHA RAO"}, "narration": "AMAZON PAY INDIA",
             "txnDate": ist(2024, 2, 12), "txnType": "DEBIT", "valueDate": ist(2024, 2, 12)},
            {"amount": 2000.0, "kavlo": {"owner": "ASHA RAO"}, "narration": "SWIGGY BANGALORE",
             "txnDate": ist(2024, 3, 1), "txnType": "DEBIT", "valueDate": ist(2024, 3, 1)},
        ],
    },
    "type": "credit_card",
    "version": VERSION,
}

REBIT_DATA = {
    "maskedAccNumber": "4315XXXXXXXX7788",
    "profile": DATA["profile"],
    "summary": {"creditLimit": 150000.0, "dueDate": "2024-03-25", "lastStatementDate": "2024-03-05",
                "minDueAmount": 180.0, "totalDueAmount": 3450.0},
    "transactions": {
        "startDate": "2024-02-06",
        "endDate": "2024-03-05",
        "transaction": [
            {"amount": 2000.0, "narration": "UPI PAYMENT RECEIVED", "txnDate": "2024-02-07", "txnType": "CREDIT",
             "valueDate": "2024-02-07"},
            {"amount": 1450.0, "narration": "AMAZON PAY INDIA", "txnDate": "2024-02-12", "txnType": "DEBIT",
             "valueDate": "2024-02-12"},
            {"amount": 2000.0, "narration": "SWIGGY BANGALORE", "txnDate": "2024-03-01", "txnType": "DEBIT",
             "valueDate": "2024-03-01"},
        ],
    },
    "type": "credit_card",
    "version": VERSION,
}


def test_statement_in_both_schemas():
    result = kavlo.parse(axis_card.build(), filename=axis_card.FILE_NAME)
    assert (result["format"], result["detection"]["reason"], result["detection"]["container"]) == (
        "cc-axis", "axis-card-header", "zip")
    assert result["data"] == DATA
    assert result["validation"] == validation([check("closing_balance_match", 3450.0, 3450.0)])
    rebit = kavlo.parse(axis_card.build(), filename=axis_card.FILE_NAME, schema="rebit")
    assert rebit["data"] == REBIT_DATA
    assert rebit["validation"] == result["validation"]


def parse_rows(rows, filename=None):
    return kavlo.parse(axis_card.build(rows), filename=filename, **{"as": "cc-axis"})


def test_a_transaction_before_the_derived_period_moves_its_start():
    rows = axis_card.header_rows() + axis_card.transaction_rows()[:1] + [
        ["28 Jan 2024", "EARLY", None, "10.00", "CR"],
        ["10 Mar 24", "LATE", None, "no digits", "credit"],
    ]
    transactions = parse_rows(rows)["data"]["transactions"]
    assert (transactions["startDate"], transactions["endDate"]) == (ist(2024, 1, 28), ist(2024, 3, 10))
    by_narration = {t["narration"]: t for t in transactions["transaction"]}
    assert (by_narration["EARLY"]["txnType"], by_narration["EARLY"]["amount"]) == ("DEBIT", 10.0)
    assert (by_narration["LATE"]["txnType"], by_narration["LATE"]["amount"]) == ("CREDIT", 0.0)


@pytest.mark.parametrize("due_date, statement_date, start, end", [
    ("25 Mar '24", ist(2024, 3, 5), ist(2024, 2, 6), ist(2024, 3, 5)),
    # The last transaction (1 Mar) falls after the statement date and ends the period.
    ("20 Mar 2024", ist(2024, 2, 29), ist(2024, 1, 30), ist(2024, 3, 1)),
    # No statement date: the transactions alone give the period.
    ("not a date", None, ist(2024, 2, 7), ist(2024, 3, 1)),
])
def test_period_from_the_due_date(due_date, statement_date, start, end):
    data = parse_rows(axis_card.header_rows(due_date) + axis_card.transaction_rows())["data"]
    assert data["summary"].get("lastStatementDate") == statement_date
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (start, end)


def test_statement_without_transactions_ends_on_its_statement_date():
    data = parse_rows(axis_card.header_rows())["data"]
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (ist(2024, 2, 6),
                                                                                    ist(2024, 3, 5))
    assert data["summary"]["kavlo"]["ownerDebitBreakdown"] == {}


@pytest.mark.parametrize("card_cell, product, card_type", [
    ("My Zone Credit Card\nVisa Signature\nCredit Card Number: 4315XXXXXXXX7788", "My Zone", "VISA"),
    ("Axis Bank Rupay Credit Card\nCredit Card Number: 6521XXXXXXXX0001", None, "RUPAY"),
    ("Flipkart Axis Bank Credit Card\nMastercard\nCredit Card Number: 5243XXXXXXXX9876", "Flipkart",
     "MASTER_CARD"),
    ("Neo\nCredit Card Number: 9999XXXXXXXX0000", "Neo", "OTHERS"),
])
def test_card_product_and_type(card_cell, product, card_type):
    rows = [["Axis Bank Credit Card Statement"], ["ASHA RAO", card_cell]]
    data = parse_rows(rows)["data"]
    assert data["summary"]["kavlo"].get("cardProduct") == product
    assert data["profile"]["holders"]["holder"][0]["cards"]["card"][0]["cardType"] == card_type


def test_a_workbook_that_is_no_axis_statement_fails_when_stated():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(xlsx_bytes([["Quarterly budget"], ["Rent\n12,000"]]), **{"as": "cc-axis"})
    assert error.value.kind == "parse_error"
    assert "Axis Bank credit card statement (cc-axis, as the caller stated)" in str(error.value)


@pytest.mark.parametrize("cells, strength, reason", [
    ([["Name", "Credit Card Number: 4315"]], "strong", "axis-card-header"),
    ([["Selected Statement Month\nMarch 2024"]], "strong", "axis-card-header"),
    ([["payment summary"], ["Date", "DEBIT/CREDIT"]], "weak", "axis-card-columns"),
])
def test_probe_answers(cells, strength, reason):
    detection = kavlo.detect(xlsx_bytes(cells))
    assert (detection["format"], detection["confidence"], detection["reason"]) == ("cc-axis", strength, reason)


# Ranking among the card formats: strength first, then the file-name hint, then the rank.
@pytest.mark.parametrize("cells, filename, chosen, others", [
    # Both strong: HDFC (rank 20) before Axis (22); an Axis file name puts Axis first.
    ([["Primary / Addon Customer Name"], ["Credit Card Number: 1"]], None, "cc-hdfc", ["cc-axis"]),
    ([["Primary / Addon Customer Name"], ["Credit Card Number: 1"]], "cc_statement.xls", "cc-axis", ["cc-hdfc"]),
    # Both weak: HDFC before ICICI, unless the name says ccstatement.
    ([["Alternate Account Number: 1"], ["Card Holder Name"]], None, "cc-hdfc", ["cc-icici"]),
    ([["Alternate Account Number: 1"], ["Card Holder Name"]], "CCStatement.xls", "cc-icici", ["cc-hdfc"]),
    # A strong answer beats the hinted format's weak one.
    ([["Primary / Addon Customer Name"], ["Card Holder Name"]], "ccstatement.xls", "cc-hdfc", ["cc-icici"]),
])
def test_ranking_between_card_formats(cells, filename, chosen, others):
    detection = kavlo.detect(xls_bytes(cells), filename=filename)
    assert detection["format"] == chosen
    assert [c["format"] for c in detection["candidates"]] == others


def test_hdfc_statement_probes_no_other_card_format():
    assert kavlo.detect(hdfc_card.build())["candidates"] == []
