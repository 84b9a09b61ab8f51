"""HDFC Bank credit card statements (.xls) end to end."""
import pytest

import kavlo
from builders import hdfc_card
from card_expect import VERSION, check, ist, keys_anywhere, validation

DATA = {
    "kavlo": {
        "aan": "0001234567890123",
        "dateOnlyPaths": ["kavlo.generatedDate"],
        "generatedDate": ist(2024, 3, 16),
        "institutionName": "HDFC Bank",
    },
    "maskedAccNumber": "4893 77XX XXXX 1234",
    "profile": {"holders": {"holder": [{
        "address": "FLAT 4, SUNRISE APARTMENTS, MG ROAD, PUNE 411001",
        "cards": {"card": [{"cardType": "OTHERS", "maskedCardNumber": "4893 77XX XXXX 1234", "primary": "YES"}]},
        "name": "ASHA RAO",
    }]}},
    "summary": {
        "availableCredit": 369550.0,
        "cashLimit": 150000.0,
        "creditLimit": 375000.0,
        "currentDue": 280.0,
        "dueDate": ist(2024, 4, 5),
        "financeCharges": 0.0,
        "lastStatementDate": ist(2024, 3, 16),
        "minDueAmount": 280.0,
        "totalDueAmount": 5450.0,
        "kavlo": {
            "openingBalance": 8000.0,
            "ownerCreditBreakdown": {"ASHA RAO": 8000.0},
            "ownerDebitBreakdown": {"ASHA RAO": 1250.0, "RAVI RAO": 4000.0, "Unknown": 200.0},
            "pastDues": {"oneMonth": 0.0, "overlimit": 0.0, "threeMonths": 0.0, "twoMonths": 0.0},
            "paymentCredit": 8000.0,
            "purchasesDebits": 5450.0,
            "rewardPointsSummary": {
                "adjustedLapsed": 0, "closingBalance": 1402, "defaultRewards": 52, "disbursed": 0, "earned": 202,
                "earnedUnaccounted": 0, "expiringIn30Days": None, "expiringIn60Days": None, "openingBalance": 1200,
            },
            "rewardPrograms": [{"bonusPoints": 100, "program": "Dining"}, {"bonusPoints": 50, "program": "Travel"}],
        },
    },
    "transactions": {
        "startDate": ist(2024, 2, 17),
        "endDate": ist(2024, 3, 16),
        "kavlo": {"endDateDerived": True, "startDateDerived": True},
        "transaction": [
            {"amount": 8000.0, "kavlo": {"owner": "ASHA RAO"}, "narration": "NETBANKING PAYMENT RECEIVED",
             "txnDate": ist(2024, 2, 29, 9, 5), "txnType": "CREDIT", "valueDate": ist(2024, 2, 29)},
            {"amount": 1250.0, "kavlo": {"owner": "ASHA RAO", "rewardPoints": 12}, "narration": "SWIGGY BANGALORE",
             "txnDate": ist(2024, 3, 5, 14, 20), "txnType": "DEBIT", "valueDate": ist(2024, 3, 5)},
            {"amount": 4000.0, "kavlo": {"owner": "RAVI RAO", "rewardPoints": 40}, "narration": "AMAZON PAY INDIA",
             "txnDate": ist(2024, 3, 7), "txnType": "DEBIT", "valueDate": ist(2024, 3, 7)},
            {"amount": 200.0, "kavlo": {"owner": "", "rewardPoints": -5}, "narration": "NETFLIX.COM",
             "txnDate": ist(2024, 3, 12, 22, 10), "txnType": "DEBIT", "valueDate": ist(2024, 3, 12)},
        ],
    },
    "type": "credit_card",
    "version": VERSION,
}


def test_statement_in_both_schemas():
    result = kavlo.parse(hdfc_card.build(), filename=hdfc_card.FILE_NAME)
    assert (result["format"], result["institution"]) == ("cc-hdfc", "HDFC Bank")
    assert result["detection"]["reason"] == "hdfc-card-columns"
    assert result["data"] == DATA
    assert result["validation"] == validation(
        [check("closing_balance_match", 5450.0, 5450.0), check("txn_credits_match", 8000.0, 8000.0),
         check("txn_debits_match", 5450.0, 5450.0), check("owner_credits_match", 8000.0, 8000.0),
         check("owner_debits_match", 5450.0, 5450.0), check("reward_points_closing_match", 1402.0, 1402.0)],
        [check("reward_points_earned_match", 202.0, 202.0, source="derived")])

    rebit = kavlo.parse(hdfc_card.build(), filename=hdfc_card.FILE_NAME, schema="rebit")["data"]
    assert "kavlo" not in set(keys_anywhere(rebit))
    # Transaction times were printed, so they stay date-times.
    assert rebit["transactions"]["transaction"][1]["txnDate"] == "2024-03-05T08:50:00Z"
    assert rebit["transactions"]["transaction"][2]["txnDate"] == "2024-03-06T18:30:00Z"
    assert (rebit["transactions"]["startDate"], rebit["transactions"]["endDate"]) == ("2024-02-17", "2024-03-16")


def parse_rows(rows, filename=None):
    return kavlo.parse(hdfc_card.build(rows), filename=filename, **{"as": "cc-hdfc"})


def test_generated_date_from_file_name_until_a_statement_date_is_read():
    rows = [r for r in hdfc_card.statement_rows() if not (r and r[0] == "Statement Date")]
    data = parse_rows(rows, "statement_15-03-2024.xls")["data"]
    assert data["kavlo"]["generatedDate"] == ist(2024, 3, 15)
    assert data["kavlo"]["generatedDateDerived"] is True
    assert data["kavlo"]["dateOnlyPaths"] == ["kavlo.generatedDate"]
    # Without a statement date the period comes from the transactions.
    assert (data["transactions"]["startDate"], data["transactions"]["endDate"]) == (ist(2024, 2, 29),
                                                                                    ist(2024, 3, 12))


@pytest.mark.parametrize("statement_date, start, end", [
    ("31/03/2024", ist(2024, 3, 1), ist(2024, 3, 31)),
    ("15/03/2024", ist(2024, 2, 16), ist(2024, 3, 15)),
    ("05 Mar, 2024", ist(2024, 2, 6), ist(2024, 3, 5)),
])
def test_period_from_the_statement_date(statement_date, start, end):
    rows = hdfc_card.header_rows(statement_date) + hdfc_card.transaction_rows()
    transactions = parse_rows(rows)["data"]["transactions"]
    assert (transactions["startDate"], transactions["endDate"]) == (start, end)


def table(*rows, heading=hdfc_card.TXN_HEADING):
    return hdfc_card.header_rows() + [heading] + [list(r) for r in rows]


@pytest.mark.parametrize("date_cell, amount, direction_cell, expected", [
    ("05/03/2024 / 14:20", "1,250.00", None, ("DEBIT", 1250.0, ist(2024, 3, 5, 14, 20), ist(2024, 3, 5))),
    ("05/03/2024", "-1,250.00", "Cr", ("CREDIT", 1250.0, ist(2024, 3, 5), ist(2024, 3, 5))),
    ("05/03/2024", "-1,250.00", "CR", ("DEBIT", 1250.0, ist(2024, 3, 5), ist(2024, 3, 5))),
    ("05/03/2024", "1,250.00", "Cr.", ("DEBIT", 1250.0, ist(2024, 3, 5), ist(2024, 3, 5))),
    ("2024-03-05", "10", None, ("DEBIT", 10.0, None, None)),
])
def test_transaction_dates_and_directions(date_cell, amount, direction_cell, expected):
    rows = table(["Domestic", "ASHA RAO", date_cell, "SHOP", None, amount, direction_cell])
    transaction = parse_rows(rows)["data"]["transactions"]["transaction"][0]
    assert (transaction["txnType"], transaction["amount"], transaction.get("txnDate"),
            transaction.get("valueDate")) == expected


def test_rows_without_an_amount_and_tables_without_columns_are_skipped():
    rows = table(["Domestic", "ASHA RAO", "05/03/2024", "SHOP", None, "Total", None],
                 ["Domestic", "ASHA RAO", "06/03/2024", "SHOP", None, "10.00", None])
    assert len(parse_rows(rows)["data"]["transactions"]["transaction"]) == 1
    no_owner_column = ["Transaction type", "Customer", "Date", "Description", "AMT"]
    rows = table(["Domestic", "ASHA RAO", "05/03/2024", "SHOP", "10.00"], heading=no_owner_column)
    assert parse_rows(rows)["data"]["transactions"]["transaction"] == []
    # A table without a debit column has only debits.
    rows = table(["Domestic", "ASHA RAO", "05/03/2024", "SHOP", "10.00", "Cr"],
                 heading=["Transaction type", "Primary / Addon Customer Name", "Date", "Description", "AMT"])
    assert parse_rows(rows)["data"]["transactions"]["transaction"][0]["txnType"] == "DEBIT"


@pytest.mark.parametrize("points, expected_summary, closing_passes", [
    (("1,200", "300", "0", "0", "1500"),
     {"openingBalance": 1200, "earned": 300, "closingBalance": 1500, "expiringIn30Days": None,
      "expiringIn60Days": None}, True),
    (("1200", "300", "100", "20", "1300", "40", "60"),
     {"disbursed": 100, "adjustedLapsed": 20, "expiringIn30Days": 40, "expiringIn60Days": 60}, False),
])
def test_reward_points_summary(points, expected_summary, closing_passes):
    result = parse_rows(hdfc_card.header_rows() + hdfc_card.summary_rows() + hdfc_card.transaction_rows() +
                        hdfc_card.reward_rows(points))
    summary = result["data"]["summary"]["kavlo"]["rewardPointsSummary"]
    assert {key: summary[key] for key in expected_summary} == expected_summary
    # Transactions carry 12 and 40 (the -5 does not count); programs 150.
    assert summary["defaultRewards"] == 52
    assert summary["earnedUnaccounted"] == int(points[1].replace(",", "")) - 52 - 150
    checks = {c["name"]: c for c in result["validation"]["summary_level"]["declared"]["checks"]}
    assert checks["reward_points_closing_match"]["passed"] is closing_passes
    derived = result["validation"]["summary_level"]["derived"]["checks"]
    assert derived == [check("reward_points_earned_match", float(summary["earned"]),
                             float(summary["earned"] - summary["earnedUnaccounted"]), source="derived")]
    assert result["validation"]["overall"] == ("warning" if closing_passes else "failed")


def test_reward_programs_skip_headings_and_read_unreadable_points_as_zero():
    rows = hdfc_card.header_rows() + [["Rewards Program Points Summary"], ["Programs", "Points"],
                                      ["Dining", "abc"], ["Single cell"], ["Total", "0"]]
    figures = parse_rows(rows)["data"]["summary"]["kavlo"]
    assert figures["rewardPrograms"] == [{"program": "Dining", "bonusPoints": 0}]
    assert "rewardPointsSummary" not in figures


def test_checks_need_the_account_summary():
    result = parse_rows(hdfc_card.header_rows() + hdfc_card.transaction_rows())
    assert result["validation"]["summary_level"]["declared"]["checks"] == []
    summary = result["data"]["summary"]
    assert summary["kavlo"]["ownerDebitBreakdown"] == {"ASHA RAO": 1250.0, "RAVI RAO": 4000.0, "Unknown": 200.0}
    assert "openingBalance" not in summary["kavlo"]


@pytest.mark.parametrize("cells, strength, reason", [
    ([["Alternate Account Number: 0001234"]], "weak", "hdfc-card-aan"),
    ([["Alternate Account Number: 0001234"], ["primary / addon customer name"]], "strong", "hdfc-card-columns"),
])
def test_probe_answers(cells, strength, reason):
    detection = kavlo.detect(hdfc_card.build(cells))
    assert (detection["format"], detection["confidence"], detection["reason"]) == ("cc-hdfc", strength, reason)


def test_a_workbook_without_hdfc_headings_is_refused_even_when_stated():
    with pytest.raises(kavlo.KavloParseError) as raised:
        parse_rows([["Name", "ASHA RAO"]])
    assert (raised.value.kind, str(raised.value)) == (
        "invalid_format", "Invalid Format: Not an HDFC credit card statement: no HDFC card headings")
