"""The CAMS consolidated account statement end to end: password-locked PDFs as CAMS sends them,
read through kavlo.parse and kavlo.detect."""
import copy
import datetime

import pytest

import kavlo
from builders import cams

PASSWORD = "ABCDE1234F"


@pytest.fixture(scope="module")
def sample_pdf():
    return cams.build(cams.sample_statement(), PASSWORD)


@pytest.fixture(scope="module")
def parsed(sample_pdf):
    return kavlo.parse(sample_pdf, password=PASSWORD)


def ist_midnight(text):
    day = datetime.datetime.strptime(text, "%Y-%m-%d").replace(tzinfo=datetime.timezone(datetime.timedelta(hours=5.5)))
    return int(day.timestamp())


def holdings(result):
    return result["data"]["summary"]["investment"]["holdings"]["holding"]


def test_detected_strongly_by_its_title(sample_pdf):
    detection = kavlo.detect(sample_pdf, password=PASSWORD)
    assert (detection["format"], detection["reason"], detection["confidence"]) == ("mf-cams", "cas-title", "strong")


def test_investor_and_period(parsed):
    data = parsed["data"]
    assert (parsed["format"], data["type"], data["version"]) == ("mf-cams", "mutualfunds", "1.1")
    assert data["profile"] == {"holders": {"holder": [{
        "name": "RAHUL SHARMA",
        "address": "FLAT 12B, LAKE VIEW APARTMENTS\nMG ROAD, BENGALURU 560001\nKARNATAKA - INDIA",
        "mobile": "+919876543210",
        "pan": "ABCDE1234F",
    }]}}
    assert data["transactions"]["startDate"] == ist_midnight("2024-04-01")
    assert data["transactions"]["endDate"] == ist_midnight("2025-03-31")
    assert data["kavlo"] == {}


def test_holdings(parsed):
    rows = [(h["amc"], h["folioNo"], h["schemeCode"], h["isin"], h["registrar"], h["kavlo"]["schemeName"],
             h["kavlo"].get("advisor"), h["kavlo"].get("nominees"), h["kavlo"]["kyc"], h["kavlo"]["panKyc"])
            for h in holdings(parsed)]
    assert rows == [
        ("HDFC Mutual Fund", "1234567/89", "B205RG", "INF179K01UT0", "CAMS",
         "HDFC Flexi Cap Fund - Direct Plan - Growth", "DIRECT", ["PRIYA SHARMA"], "OK", "OK"),
        ("HDFC Mutual Fund", "1234567/89", "MCDG", "INF179K01CR2", "CAMS",
         "HDFC Mid-cap Opportunities Fund - Regular Plan - IDCW Reinvestment", "ARN-12345", None, "OK", "OK"),
        ("ICICI Prudential Mutual Fund", "9876543/21", "ELTG", "INF109K016L0", "CAMS",
         "ICICI Prudential ELSS Tax Saver Fund - Direct Plan - Growth", "DIRECT", ["PRIYA SHARMA"], "OK", "OK"),
        ("Axis Mutual Fund", "91011121314", "128TSDGG", "INF846K01EW2", "KFINTECH",
         "Axis ELSS Tax Saver Fund - Direct Growth", "DIRECT", ["PRIYA SHARMA"], "OK", "OK"),
    ]
    figures = [(h["units"], h["nav"], h["kavlo"]["openingBalance"], h["kavlo"]["totalInvested"],
                h["kavlo"]["currentValue"], h["kavlo"]["unrealizedPl"], h["kavlo"]["periodBuyUnits"],
                h["kavlo"]["periodBuyCount"], h["kavlo"]["periodSellUnits"], h["kavlo"]["periodSellCount"])
               for h in holdings(parsed)]
    assert figures == [
        (126.953, 1800.5, 100.0, 195000.0, 228578.88, 33578.88, 26.953, 9, 0.0, 0),
        # This closing line prints the market value before the cost value.
        (255.123, 49.25, 250.0, 12000.0, 12564.81, 564.81, 5.123, 1, 0.0, 0),
        (12.433, 905.1, 0.0, 15000.0, 11253.11, -3746.89, 17.433, 3, 5.0, 1),
        (48.412, 95.42, 40.0, 4000.0, 4619.47, 619.47, 8.412, 1, 0.0, 0),
    ]
    assert {h["kavlo"]["navDate"] for h in holdings(parsed)} == {ist_midnight("2025-03-31")}
    summary = parsed["data"]["summary"]
    assert (summary["investmentValue"], summary["currentValue"]) == (226000.0, 257016.27)


def test_transactions(parsed):
    txns = parsed["data"]["transactions"]["transaction"]
    assert len(txns) == 16
    first = txns[0]
    assert first == {
        "amount": 5000.0, "closingUnits": 103.125, "nav": 1600.0, "lienUnits": 0.0, "type": "BUY",
        "isin": "INF179K01UT0",
        "narration": "Purchase - Systematic Investment (Instalment 1/9) - via Internet",  # wrapped in the PDF
        "orderDate": ist_midnight("2024-04-10"), "executionDate": ist_midnight("2024-04-10"),
        "kavlo": {"units": 3.125, "fees": 0.25, "transactionCategory": "PURCHASE_SIP", "folioNo": "1234567/89"},
    }
    categories = [(t["kavlo"]["transactionCategory"], t["type"], t["kavlo"]["fees"]) for t in txns[9:]]
    assert categories == [
        ("DIVIDEND_REINVEST", "BUY", 0.0),
        ("DIVIDEND_PAYOUT", "OTHERS", 0.0),
        ("PURCHASE_SIP", "BUY", 0.25),
        ("PURCHASE_SIP", "BUY", 0.25),
        ("PURCHASE_SIP", "BUY", 0.25),
        ("REDEMPTION", "SELL", 0.1),  # the STT line
        ("SWITCH_IN", "BUY", 0.04),
    ]
    assert txns[9]["kavlo"]["dividendRate"] == 2.5
    assert txns[10]["kavlo"]["dividendRate"] == 1.0 and txns[10]["kavlo"]["units"] == 0.0
    assert txns[14]["amount"] == -4525.5 and txns[14]["kavlo"]["units"] == -5.0


def test_validation_passes_against_the_printed_summary(parsed):
    validation = parsed["validation"]
    assert validation["overall"] == "passed"
    assert validation["row_level"] == {"checked_rows": 15, "failed_rows": [], "passed": True}
    names = [c["name"] for c in validation["summary_level"]["declared"]["checks"]]
    assert names == ["axis_mutual_fund_invested_match", "axis_mutual_fund_value_match",
                     "hdfc_mutual_fund_invested_match", "hdfc_mutual_fund_value_match",
                     "icici_prudential_mutual_fund_invested_match", "icici_prudential_mutual_fund_value_match",
                     "overall_invested_match", "overall_value_match"]


def test_rebit_schema_drops_extension_records_and_keeps_dates_as_text(sample_pdf):
    data = kavlo.parse(sample_pdf, password=PASSWORD, schema="rebit")["data"]
    assert "kavlo" not in data
    assert "kavlo" not in holdings({"data": data})[0]
    first = data["transactions"]["transaction"][0]
    assert "kavlo" not in first
    assert (first["orderDate"], data["transactions"]["startDate"]) == ("2024-04-10", "2024-04-01")


def test_generated_date_from_the_file_name(sample_pdf):
    result = kavlo.parse(sample_pdf, password=PASSWORD, filename="/downloads/AB12345_31122024153000123.pdf",
                         modified_timestamp=1700000000)
    assert result["data"]["kavlo"] == {"generatedDate": 1735639200, "generatedDateDerived": True}


@pytest.mark.parametrize("password, kind", [(None, "password_required"), ("wrong", "incorrect_password")])
def test_password_errors(sample_pdf, password, kind):
    for stated in (None, "mf-cams"):
        with pytest.raises(kavlo.KavloParseError) as error:
            kavlo.parse(sample_pdf, password=password, **{"as": stated})
        assert error.value.kind == kind


def test_locked_statement_is_not_recognised_without_its_password(sample_pdf):
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.detect(sample_pdf)
    assert error.value.kind in ("password_required", "unrecognized_format")


def test_balance_mismatch_warns_once_and_reports_the_row(capfd):
    statement = cams.sample_statement()
    axis_row = statement.amcs[2].folios[0].schemes[0].rows[0]
    axis_row.balance = "48.500"
    result = kavlo.parse(cams.build(statement, PASSWORD), password=PASSWORD)
    assert capfd.readouterr().err == (
        "WARNING: Row-by-row checksum mismatch in Axis ELSS Tax Saver Fund - Direct Growth. "
        "Computed 48.412, Printed 48.500. Resyncing.\n")
    row_level = result["validation"]["row_level"]
    assert row_level["passed"] is False and row_level["checked_rows"] == 15
    # The row is checked before its wrapped description's second line arrives.
    assert row_level["failed_rows"] == [{
        "narration": "Switch-In - From Axis Liquid Fund - Direct", "row_index": 14,
        "expected_balance": "48.412", "actual_balance": "48.500", "delta": "-0.088"}]
    assert result["validation"]["overall"] == "warning"


def test_summary_row_without_parsed_schemes_fails():
    statement = cams.sample_statement()
    statement.summary[0] = ("AXIS Mutual Fund", "4,000.00", "4,619.47")  # letter case differs from the heading
    result = kavlo.parse(cams.build(statement, PASSWORD), password=PASSWORD)
    checks = {c["name"]: c for c in result["validation"]["summary_level"]["declared"]["checks"]}
    assert checks["axis_mutual_fund_invested_match"] == {
        "name": "axis_mutual_fund_invested_match", "passed": False, "source": "declared", "declared": 4000.0,
        "computed": 0.0, "delta": 4000.0, "note": "amc: AXIS Mutual Fund (no parsed schemes found)"}
    assert "axis_mutual_fund_value_match" not in checks
    assert checks["overall_invested_match"]["computed"] == 222000.0
    assert result["validation"]["overall"] == "failed"


def test_older_layout_sub_account_folio_and_nominee_initials():
    statement = cams.sample_statement()
    statement.amcs[2].folios[0].line = "Folio No: 91011121314 / 81   PAN: ABCDE1234F   KYC: OK   PAN: OK"
    elss = statement.amcs[1].folios[0].schemes[0]  # a header without the "(Non-Demat)" note
    elss.nominee, elss.more_nominees = "S. K. MEHTA", "Nominee 2: D'SOUZA Nominee 3:"
    schemes = [s for a in statement.amcs for f in a.folios for s in f.schemes]
    for scheme in schemes:
        scheme.valuation = True
    result = kavlo.parse(cams.build(statement, PASSWORD), password=PASSWORD)

    held = holdings(result)
    assert [h["kavlo"]["currentValue"] for h in held] == [float(s.market.replace(",", "")) for s in schemes]
    # No cost is printed: cost and profit are unknown, not zero.
    assert not any({"totalInvested", "unrealizedPl"} & h["kavlo"].keys() for h in held)
    assert result["data"]["summary"]["currentValue"] == 257016.27
    checks = result["validation"]["summary_level"]["declared"]["checks"]
    assert [c["name"] for c in checks if c["name"].endswith("_value_match") and c["passed"]] == [
        "axis_mutual_fund_value_match", "hdfc_mutual_fund_value_match",
        "icici_prudential_mutual_fund_value_match", "overall_value_match"]

    assert held[3]["folioNo"] == "91011121314 / 81"
    assert (held[2]["kavlo"]["schemeName"], held[2]["kavlo"]["nominees"]) == (
        "ICICI Prudential ELSS Tax Saver Fund - Direct Plan - Growth", ["S. K. MEHTA", "D'SOUZA"])


def test_long_statement_reads_every_row_across_pages():
    statement = cams.large_statement()
    data = cams.build(statement, PASSWORD)
    result = kavlo.parse(data, password=PASSWORD)
    expected_rows = sum(len(s.rows) for a in statement.amcs for f in a.folios for s in f.schemes)
    assert len(result["data"]["transactions"]["transaction"]) == expected_rows
    assert result["validation"]["row_level"] == {"checked_rows": expected_rows, "failed_rows": [], "passed": True}
    assert len(holdings(result)) == 57
    assert all(h["kavlo"]["schemeName"].startswith("Example Fund") for h in holdings(result))


def test_unlocked_mock_ups_hold_nothing_of_a_statement(samples):
    for path in sorted((samples / "cas-pdf").glob("*.pdf")):
        data = path.read_bytes()
        assert kavlo.detect(data)["format"] == "mf-cams"
        # Their layout is not the one CAMS prints: no "Email Id:" block and no unit balance lines,
        # so no folio yields a holding; an empty "passed" would hide that.
        with pytest.raises(kavlo.KavloParseError) as error:
            kavlo.parse(data)
        assert (error.value.kind, str(error.value)) == ("parse_error", (
            "Parse Error: read as CAMS consolidated account statement (mf-cams, recognised by cas-title), but "
            "nothing of a statement was found in it: no account number, transaction, holding or rate"))


def test_non_statement_pdf_fails_the_marker_check(tmp_path):
    from reportlab.pdfgen import canvas
    path = tmp_path / "letter.pdf"
    c = canvas.Canvas(str(path))
    c.drawString(72, 700, "Dear customer, your card is on its way.")
    c.save()
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(path.read_bytes(), **{"as": "mf-cams"})
    assert error.value.kind == "invalid_format"
    assert str(error.value) == "Invalid Format: Not a mutual fund consolidated account statement"
