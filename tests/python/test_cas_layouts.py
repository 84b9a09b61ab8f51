"""Consolidated account statements as they are really printed, end to end: KFintech's detailed
statement, tax lines drawn in slanted text, header lines that wrap, and a depository's statement
that shares the title."""
import dataclasses
import datetime

import pytest
from reportlab.pdfgen import canvas

import kavlo
from builders import cams, kfintech_cas
from kavlo_tools import tables

PASSWORD = "ABCDE1234F"


def holdings(result):
    return result["data"]["summary"]["investment"]["holdings"]["holding"]


def schemes_of(statement):
    return [(folio, s) for a in statement.amcs for folio in a.folios for s in folio.schemes]


def kavlo_day(text):
    day = datetime.datetime.strptime(text, "%Y-%m-%d").replace(tzinfo=datetime.timezone(datetime.timedelta(hours=5.5)))
    return int(day.timestamp())


def figure(text):
    text = text.replace(",", "")
    return -float(text.strip("()")) if text.startswith("(") else float(text)


@pytest.fixture(scope="module")
def kfintech():
    statement = kfintech_cas.sample_statement()
    return statement, kavlo.parse(kfintech_cas.build(statement, PASSWORD), password=PASSWORD)


def test_kfintech_statement_is_detected_strongly(kfintech):
    statement, _ = kfintech
    detection = kavlo.detect(kfintech_cas.build(statement, PASSWORD), password=PASSWORD)
    assert (detection["format"], detection["confidence"]) == ("mf-cams", "strong")


def test_kfintech_statement_reads_every_scheme(kfintech):
    statement, result = kfintech
    held = holdings(result)
    assert [(h["folioNo"], h["schemeCode"], h["registrar"], h["kavlo"]["advisor"]) for h in held] == [
        ("7012345678", "K205", "CAMS", "ARN-99001"),
        ("1234567/ 89", "K310", "KFINTECH", "DIRECT"),
        ("5550001112", "P118", "KFINTECH", "ARN-12345"),
        ("5550001112", "P120", "KFINTECH", "DIRECT"),
    ]
    assert [h["kavlo"]["schemeName"] for h in held] == [
        "Kestrel Bluechip Fund - Direct Plan - Growth", "Kestrel Liquid Fund - Regular Plan - Growth",
        "Peregrine Small Cap Fund - Direct Growth", "Peregrine Short Term Fund - Direct Growth"]
    expected = [(figure(s.opening), figure(s.closing_units), figure(s.nav), figure(s.market))
                for _, s in schemes_of(statement)]
    assert [(h["kavlo"]["openingBalance"], h["units"], h["nav"], h["kavlo"]["currentValue"]) for h in held] == expected
    assert all("isin" not in h for h in held)
    assert {h["kavlo"]["kyc"] for h in held} == {"OK"}
    assert result["data"]["profile"]["holders"]["holder"][0]["pan"] == "AAAPI1234Q"


def test_kfintech_statement_reads_every_transaction_with_its_fees(kfintech):
    statement, result = kfintech
    txns = result["data"]["transactions"]["transaction"]
    rows = [r for _, s in schemes_of(statement) for r in s.rows if r.units]
    assert [(t["kavlo"]["units"], t["amount"], t["closingUnits"]) for t in txns] == [
        (figure(r.units), figure(r.amount), figure(r.balance)) for r in rows]
    assert [t["kavlo"]["fees"] for t in txns] == [float(r.stamp_duty or r.stt) for r in rows]
    # Wrapped descriptions join; page furniture (the footer, the next page's heading) stays out.
    assert [t["narration"] for t in txns] == [r.description for r in rows]
    # Each transaction keeps its own date, whatever empty row stood above it.
    assert [t["orderDate"] for t in txns[:3]] == [kavlo_day("2024-04-05"), kavlo_day("2024-05-05"),
                                                  kavlo_day("2024-06-05")]
    redemption, switch = txns[6], txns[-1]
    assert (redemption["kavlo"]["transactionCategory"], redemption["amount"]) == ("REDEMPTION", -1149.0)
    assert (switch["kavlo"]["transactionCategory"], switch["kavlo"]["units"]) == ("SWITCH_OUT", -50.0)
    assert result["validation"]["row_level"] == {"checked_rows": len(rows), "failed_rows": [], "passed": True}
    assert result["validation"]["overall"] == "passed"


def test_without_isins_every_transaction_keeps_its_own_scheme(kfintech):
    statement, result = kfintech
    codes = [s.header.split("-")[0] for _, s in schemes_of(statement) for r in s.rows if r.units]
    assert [t["schemeCode"] for t in result["data"]["transactions"]["transaction"]] == codes
    # Folio 5550001112 holds two schemes; the table names each transaction's own.
    rows = tables.rows(result, "kfintech.pdf")["mf_transactions"]
    names = {h["schemeCode"]: h["kavlo"]["schemeName"] for h in holdings(result)}
    assert [r["scheme"] for r in rows] == [names[code] for code in codes]
    assert rows[-1]["scheme"] == "Peregrine Short Term Fund - Direct Growth"


def test_slanted_tax_markers_read_as_upright_text():
    upright = kavlo.parse(cams.build(cams.sample_statement(), PASSWORD), password=PASSWORD)
    statement = dataclasses.replace(cams.sample_statement(), slanted_markers=True)
    slanted = kavlo.parse(cams.build(statement, PASSWORD), password=PASSWORD)
    assert slanted["data"] == upright["data"]
    fees = [t["kavlo"]["fees"] for t in slanted["data"]["transactions"]["transaction"]]
    assert fees.count(0.25) == 12 and 0.1 in fees and 0.04 in fees


def test_wrapped_header_lines_keep_advisor_registrar_and_every_nominee():
    statement = cams.sample_statement()
    midcap = statement.amcs[0].folios[0].schemes[1]
    midcap.header = "MCDG-HDFC Mid-Cap Opportunities Fund - Regular Plan - ISIN: INF179K01CR2(Advisor:   Registrar : CAMS ARN-12345)"
    midcap.isin_break = "Registrar : CAMS"
    axis = statement.amcs[2].folios[0].schemes[0]
    axis.header = ("128TSDGG-Axis ELSS Tax Saver Fund - Direct Growth - ISIN: INF846K01EW2(Advisor: ARN-777)   "
                   "Registrar : KFINTECH")
    axis.isin_break = "Registrar :"
    axis.nominee, axis.more_nominees = "PRIYA SHARMA", "Nominee 2: ARJUN SHARMA Nominee 3: S. K. MEHTA"
    elss = statement.amcs[1].folios[0].schemes[0]
    elss.nominee, elss.more_nominees = "", "Nominee 2: ARJUN SHARMA"
    elss.header = elss.header.replace("INF109K016L0", "UNCLAIMDISIN")
    result = kavlo.parse(cams.build(statement, PASSWORD), password=PASSWORD)
    held = holdings(result)
    assert [(h["schemeCode"], h.get("isin"), h["registrar"], h["kavlo"].get("advisor"), h["kavlo"]["schemeName"],
             h["kavlo"].get("nominees")) for h in held[1:]] == [
        ("MCDG", "INF179K01CR2", "CAMS", "ARN-12345", "HDFC Mid-cap Opportunities Fund - Regular Plan", None),
        # A blank first nominee gives no entry; the placeholder ISIN is none.
        ("ELTG", None, "CAMS", "DIRECT", "ICICI Prudential ELSS Tax Saver Fund - Direct Plan - Growth",
         ["ARJUN SHARMA"]),
        ("128TSDGG", "INF846K01EW2", "KFINTECH", "ARN-777", "Axis ELSS Tax Saver Fund - Direct Growth",
         ["PRIYA SHARMA", "ARJUN SHARMA", "S. K. MEHTA"]),
    ]
    assert len(result["data"]["transactions"]["transaction"]) == 16


def test_depository_statement_is_unsupported_never_an_empty_pass(tmp_path):
    path = tmp_path / "demat.pdf"
    c = canvas.Canvas(str(path), pagesize=(595, 842))
    c.setFont("Helvetica-Bold", 12)
    c.drawCentredString(297, 800, "Consolidated Account Statement")
    c.setFont("Helvetica", 8)
    for i, text in enumerate(["Central Depository Services (India) Limited", "CDSL Demat Account 1208160000000001",
                              "ISIN        Security                 Current Bal    Market Value",
                              "INE000A01011 EXAMPLE INDUSTRIES LTD  10.000         2,450.00"]):
        c.drawString(40, 770 - 12 * i, text)
    c.save()
    data = path.read_bytes()
    assert kavlo.detect(data)["format"] == "mf-cams"
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(data)
    assert error.value.kind == "unsupported"
    assert "depository consolidated account statement" in str(error.value)


def test_summary_statement_reads_its_holdings_and_checks_their_values():
    summary = kfintech_cas.sample_summary()
    data = kfintech_cas.render_summary(summary)
    assert kavlo.detect(data, password=PASSWORD)["confidence"] == "strong"
    result = kavlo.parse(data, password=PASSWORD)
    held = holdings(result)
    assert [(h["folioNo"], h["schemeCode"], h["registrar"], h["units"], h["nav"], h["kavlo"]["currentValue"])
            for h in held] == [(h.folio, h.scheme.split("-")[0], h.registrar, figure(h.units), figure(h.nav),
                                figure(h.value)) for h in summary.holdings]
    assert held[1]["kavlo"]["schemeName"] == "Kestrel Liquid Fund - Regular Plan - Growth Option With A Long Name"
    assert {h["kavlo"]["navDate"] for h in held} == {kavlo_day("2024-09-30")}
    assert "transactions" not in result["data"]
    assert not any({"isin", "amc"} & h.keys() or "totalInvested" in h["kavlo"] for h in held)
    holder = result["data"]["profile"]["holders"]["holder"][0]
    assert (holder["name"], holder["address"], holder["mobile"]) == (
        "MEERA IYER", "12 SEA BREEZE ROAD\nCHENNAI 600041", "+919812345678")
    checks = result["validation"]["summary_level"]["declared"]["checks"]
    assert [(c["name"], c["passed"]) for c in checks] == [
        ("7012345678_k205_value_match", True), ("1234567/_89_k310_value_match", True),
        ("5550001112_p118_value_match", True), ("overall_value_match", True)]
    assert result["validation"]["overall"] == "passed"


def test_summary_statement_value_that_disagrees_fails():
    summary = kfintech_cas.sample_summary()
    summary.holdings[0].value = "24993.11"  # ten rupees more than units x NAV
    result = kavlo.parse(kfintech_cas.render_summary(summary), password=PASSWORD)
    failed = [c for c in result["validation"]["summary_level"]["declared"]["checks"] if not c["passed"]]
    assert [(c["name"], c["declared"], c["computed"]) for c in failed] == [
        ("7012345678_k205_value_match", 24993.11, 24983.11), ("overall_value_match", 96302.81, 96312.81)]
    assert result["validation"]["overall"] == "failed"
