"""Interactive Brokers activity statements (CSV), end to end through kavlo.parse and kavlo.detect."""
import calendar
import csv
import io

import pytest

import kavlo
from builders.ibkr import HistoryRow, Instrument, Mark, Position, Trade, activity_statement, transaction_history


def utc(text):
    """Unix seconds of "YYYY-MM-DD HH:MM:SS" UTC."""
    return calendar.timegm(tuple(map(int, text.replace("-", " ").replace(":", " ").split())) + (0, 0, 0))


def transaction(number, symbol, company, isin, when, kind, units, rate, charge, value):
    t = {"txnId": f"IBKR-{number}", "companyName": company, "symbol": symbol, "exchange": "OTHERS",
         "equityCategory": "EQUITY", "narration": "Trade", "rate": rate, "totalCharge": charge,
         "tradeValue": value, "type": kind, "shareHolderEquityType": "COMMON_STOCK", "units": units}
    if isin:
        t["isin"] = isin
    if when:
        t["transactionDateTime"] = when
    return t


EXPECTED_TRANSACTIONS = [
    transaction(1, "AAPL", "APPLE INC", "US0378331005", "2024-03-08T15:30:00Z", "BUY", 10, 100, 1, 1001),
    transaction(2, "AAPL", "APPLE INC", "US0378331005", "2024-03-11T14:30:00Z", "BUY", 5, 110, 1, 551),
    transaction(3, "AAPL", "APPLE INC", "US0378331005", "2024-11-04T14:45:00Z", "SELL", 3, 120, 1.05, 358.95),
    transaction(4, "BRK B", "BERKSHIRE HATHAWAY INC-CL B", "US0846707026", "2024-05-01T16:00:00Z", "BUY", 3, 400,
                1, 1201),
    transaction(5, "INTC", "INTEL CORP", "US4581401001", "2024-02-01T16:00:00Z", "BUY", 5, 40, 1, 201),
    transaction(6, "INTC", "INTEL CORP", "US4581401001", "2024-07-01T19:00:00Z", "SELL", 20, 30, 1, 599),
    transaction(7, "MSFT", "MICROSOFT CORP", "US5949181045", None, "BUY", 2, 400, 1, 801),
]

EXPECTED_HOLDINGS = [
    {"issuerName": "APPLE INC", "isin": "US0378331005", "units": 12, "rate": 101.8125, "lastTradedPrice": 130.5,
     "description": "AAPL"},
    {"issuerName": "BERKSHIRE HATHAWAY INC-CL B", "isin": "US0846707026", "units": 8, "rate": 400.125,
     "lastTradedPrice": 411.5, "description": "BRK B"},
    {"issuerName": "MICROSOFT CORP", "isin": "US5949181045", "units": 12, "rate": 375, "lastTradedPrice": 420,
     "description": "MSFT"},
    {"issuerName": "XYZ", "isin": "", "units": 7, "rate": 10, "lastTradedPrice": 12, "description": "XYZ"},
]

# openingBalance, closingBalance, periodInvestedValue, periodRealizedValue, periodBuyUnits,
# periodSellUnits, periodBuyCount, periodSellCount
EXPECTED_PERIODS = [
    (0, 12, 1552, 358.95, 15, 3, 2, 1),
    (5, 8, 1201, 0, 3, 0, 1, 0),
    (10, 12, 801, 0, 2, 0, 1, 0),
    (7, 7, 0, 0, 0, 0, 0, 0),  # no mark-to-market line: the opening is derived
]


def check(name, declared, computed, note=None):
    c = {"name": name, "passed": abs(declared - computed) < 1.0, "source": "declared", "declared": declared,
         "computed": computed}
    if not c["passed"]:
        c["delta"] = declared - computed
    if note:
        c["note"] = note
    return c


def symbol_checks(symbol, key, prior, derived_opening, current, closing):
    return [check(f"{key}_opening_units_match", prior, derived_opening, f"symbol: {symbol} (Prior Quantity from MTM)"),
            check(f"{key}_units_match", current, closing, f"symbol: {symbol}")]


EXPECTED_CHECKS = (symbol_checks("AAPL", "aapl", 0, 0, 12, 12) + symbol_checks("BRK B", "brk_b", 5, 5, 8, 8)
                   + symbol_checks("INTC", "intc", 15, 15, 0, 0) + symbol_checks("MSFT", "msft", 10, 10, 12, 12)
                   + [check("total_cost_basis_match", 8992.75, 8992.75),
                      check("total_current_value_match", 9974.5, 9974.5)])


def declared_checks(result):
    return result["validation"]["summary_level"]["declared"]["checks"]


def test_detects_a_statement_by_its_section_grid():
    detection = kavlo.detect(activity_statement())
    assert (detection["format"], detection["confidence"], detection["reason"]) == (
        "is-ibkr", "strong", "ibkr-section-grid")
    assert detection["container"] == "text"


def test_reads_a_statement_in_the_rebit_schema():
    result = kavlo.parse(activity_statement(), schema="rebit")
    assert (result["format"], result["category"], result["institution"]) == (
        "is-ibkr", "intl_stocks", "Interactive Brokers")
    assert result["data"] == {
        "type": "equities",
        "maskedAccNumber": "U7654321",
        "version": 1.100000023841858,
        "profile": {"holders": {"holder": [{"name": "Jane Q Investor"}]}},
        "summary": {"investment": {"holdings": {"holding": EXPECTED_HOLDINGS}}, "investmentValue": 8992.75,
                    "currentValue": 9974.5},
        "transactions": {"startDate": "2024-01-01", "endDate": "2024-12-31", "transaction": EXPECTED_TRANSACTIONS},
    }
    assert result["validation"] == {
        "overall": "passed",
        "row_level": {"checked_rows": 7, "failed_rows": [], "passed": True},
        "summary_level": {"declared": {"checks": EXPECTED_CHECKS, "passed": True},
                          "derived": {"checks": [], "passed": True}, "passed": True},
    }


def test_reads_a_statement_in_the_kavlo_schema():
    data = kavlo.parse(activity_statement())["data"]
    assert data["kavlo"] == {"institutionName": "Interactive Brokers", "generatedDate": utc("2025-01-02 14:15:00")}
    periods = [tuple(h["kavlo"][k] for k in ("openingBalance", "closingBalance", "periodInvestedValue",
                                             "periodRealizedValue", "periodBuyUnits", "periodSellUnits",
                                             "periodBuyCount", "periodSellCount"))
               for h in data["summary"]["investment"]["holdings"]["holding"]]
    assert periods == EXPECTED_PERIODS
    transactions = data["transactions"]
    assert (transactions["startDate"], transactions["endDate"]) == (utc("2023-12-31 18:30:00"),
                                                                  utc("2024-12-30 18:30:00"))
    assert [t.get("transactionDateTime") for t in transactions["transaction"]] == [
        utc("2024-03-08 15:30:00"), utc("2024-03-11 14:30:00"), utc("2024-11-04 14:45:00"),
        utc("2024-05-01 16:00:00"), utc("2024-02-01 16:00:00"), utc("2024-07-01 19:00:00"), None]
    assert "kavlo" not in transactions and "kavlo" not in data["summary"]


def test_layout_variants_read_alike():
    plain = kavlo.parse(activity_statement(), schema="rebit")
    for variant in (activity_statement(bom=True), activity_statement(newline="\r\n")):
        assert kavlo.parse(variant, schema="rebit")["data"] == plain["data"]


def test_an_account_column_in_trades_reads_alike():
    widened = activity_statement(trades_account="U7654321")
    assert b"Trades,Header,DataDiscriminator,Asset Category,Currency,Account,Symbol," in widened
    plain, wide = kavlo.parse(activity_statement(), schema="rebit"), kavlo.parse(widened, schema="rebit")
    assert (wide["data"], wide["validation"]) == (plain["data"], plain["validation"])


def test_quantities_that_disagree_with_the_mark_to_market_fail():
    # Prior 10, one buy of 5, an open position of 12: 7 derived against 10 declared; the
    # closing 12 against a current quantity of 15.
    result = kavlo.parse(activity_statement(
        marks=[Mark("ACME", "10", "15")],
        positions=[Position("ACME", "12", "120.00", "11.00", "132.00")],
        trades=[Trade("ACME", "2024-04-02, 10:00:00", "5", "10.00", "-50.00", "-1.00")],
        instruments=[]), schema="kavlo")
    assert declared_checks(result)[:2] == symbol_checks("ACME", "acme", 10, 7, 15, 12)
    assert result["validation"]["overall"] == "failed"
    holding = result["data"]["summary"]["investment"]["holdings"]["holding"][0]
    assert (holding["kavlo"]["openingBalance"], holding["kavlo"]["closingBalance"]) == (10, 12)


def test_half_a_unit_out_still_passes():
    result = kavlo.parse(activity_statement(
        marks=[Mark("ACME", "4.5", "12")], positions=[Position("ACME", "12", "120.00", "11.00", "132.00")],
        trades=[Trade("ACME", "2024-04-02", "8", "10.00", "-80.00", "-1.00")], instruments=[]))
    assert declared_checks(result)[0] == check("acme_opening_units_match", 4.5, 4, "symbol: ACME (Prior Quantity "
                                                                                  "from MTM)")
    assert result["validation"]["overall"] == "passed"


def test_without_an_open_positions_total_the_sums_meet_zero():
    result = kavlo.parse(activity_statement(positions_total=False))
    assert declared_checks(result)[-2:] == [check("total_cost_basis_match", 0, 8992.75),
                                            check("total_current_value_match", 0, 9974.5)]
    assert result["validation"]["overall"] == "failed"


def test_aliases_meet_under_the_first_symbol():
    result = kavlo.parse(activity_statement(
        instruments=[Instrument(" RDS A ,, RDS.A", "ROYAL DUTCH SHELL-A", "")],
        marks=[],
        positions=[Position("RDS.A", "3", "30.00", "10.00", "33.00"), Position("RDS A", "5", "50.00", "11.00",
                                                                              "55.00")],
        trades=[Trade("RDS.A", "2024-04-02", "-1", "10.00", "10.00", "-1.00"),
                Trade("RDS A", "2024-04-01", "2", "10.00", "-20.00", "-1.00")]), schema="rebit")
    data = result["data"]
    assert data["summary"]["investment"]["holdings"]["holding"] == [
        {"issuerName": "ROYAL DUTCH SHELL-A", "isin": "", "units": 8, "rate": 10, "lastTradedPrice": 10,
         "description": "RDS A"}]
    assert [(t["symbol"], t["type"], t["txnId"], "isin" in t) for t in data["transactions"]["transaction"]] == [
        ("RDS A", "BUY", "IBKR-1", False), ("RDS A", "SELL", "IBKR-2", False)]
    # No mark-to-market line, so the only checks are the statement totals.
    assert [c["name"] for c in declared_checks(result)] == ["total_cost_basis_match", "total_current_value_match"]


@pytest.mark.parametrize("length, listed", [(256, True), (257, False)])
def test_an_instrument_entry_with_an_overlong_text_is_skipped(length, listed):
    # Every transaction repeats the entry's texts; one far longer than any real name is not kept.
    name = "N" * length
    result = kavlo.parse(activity_statement(
        instruments=[Instrument("ACME, ACM", name, "US0000000001")], marks=[],
        positions=[Position("ACM", "2", "20.00", "11.00", "22.00")],
        trades=[Trade("ACM", "2024-04-02", "2", "10.00", "-20.00", "-1.00")]), schema="rebit")
    holding = result["data"]["summary"]["investment"]["holdings"]["holding"][0]
    company = result["data"]["transactions"]["transaction"][0]["companyName"]
    if listed:
        assert (holding["issuerName"], holding["isin"], holding["description"], company) == (
            name, "US0000000001", "ACME", name)
    else:
        assert (holding["issuerName"], holding["isin"], holding["description"], company) == ("ACM", "", "ACM", "ACM")


def test_missing_header_facts_fall_back():
    result = kavlo.parse(activity_statement(name=None, account=None, generated="soon",
                                            period="2024-01-01 - 2024-03-31"), schema="kavlo")
    data = result["data"]
    assert data["maskedAccNumber"] == "IBKR"
    assert data["profile"] == {"holders": {"holder": [{"name": "IBKR Investor"}]}}
    assert "startDate" not in data["transactions"] and "endDate" not in data["transactions"]
    assert data["kavlo"] == {"institutionName": "Interactive Brokers"}
    fallback = kavlo.parse(activity_statement(generated="soon"), modified_timestamp=1700000000)["data"]["kavlo"]
    assert fallback == {"institutionName": "Interactive Brokers", "generatedDate": 1700000000,
                        "generatedDateDerived": True}


def test_a_single_recognised_line_is_recognised_but_holds_nothing():
    data = b"Statement,Header,Field Name,Field Value\nSomething,Else,entirely\n"
    assert (kavlo.detect(data)["confidence"], kavlo.detect(data)["reason"]) == ("weak", "ibkr-single-section")
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(data, schema="rebit")
    assert (error.value.kind, str(error.value)) == ("parse_error", (
        "Parse Error: read as Interactive Brokers statement (is-ibkr, recognised by ibkr-single-section), "
        "but nothing of a statement was found in it: no account number, transaction, holding or rate"))


def test_an_empty_period_with_an_account_is_a_statement():
    data = b"Statement,Header,Field Name,Field Value\nAccount Information,Data,Account,U1234567\n"
    result = kavlo.parse(data)
    assert result["data"]["maskedAccNumber"] == "U1234567"
    assert result["data"]["transactions"]["transaction"] == []


@pytest.mark.parametrize("statement, kind, message", [
    # Only the Statement section of a localised export is in English.
    ("Statement,Header,Название поля,Значение поля\nStatement,Data,Title,Отчет по операциям\n"
     "Сделки,Data,Order,Акции\n", "parse_error",
     'Parse Error: read as Interactive Brokers statement titled "Отчет по операциям", whose sections other than '
     '"Statement" are named in another language (is-ibkr, recognised by ibkr-section-grid), but nothing of a '
     'statement was found in it: no account number, transaction, holding or rate'),
    ("Statement,Header,Field Name,Field Value\nStatement,Data,Title,MTM Summary\n", "unsupported",
     'Feature not supported: Interactive Brokers report titled "MTM Summary" (is-ibkr, recognised by '
     'ibkr-section-grid) is a kind of report that is not read; nothing of a statement was found in it: no '
     'account number, transaction, holding or rate'),
])
def test_a_statement_that_yields_nothing_says_what_it_is(statement, kind, message):
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(statement.encode())
    assert (error.value.kind, str(error.value)) == (kind, message)


@pytest.mark.parametrize("data, message", [
    (b"Statement,Header,Field Name\n\xff\xfe,Data\n", "Invalid UTF-8: invalid byte sequence at byte offset 28"),
    (b"Statement,Header,Field Name\xe2\x82", "Invalid UTF-8: incomplete byte sequence at byte offset 27 (end of "
                                             "input)"),
    (b"Date,Description,Amount\n01/04/2024,Coffee,120.00\n",
     "Not an IBKR activity statement: no recognised section header"),
    # Records of fewer than three fields are dropped before they are recognised.
    (b"Statement,Header\nTrades,Data\n", "Not an IBKR activity statement: no recognised section header"),
    (b"", "Not an IBKR activity statement: no recognised section header"),
])
def test_files_that_are_not_statements_fail(data, message):
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(data, **{"as": "is-ibkr"})
    assert error.value.kind == "invalid_format"
    assert str(error.value) == f"Invalid Format: {message}"


def test_unrecognised_csv_is_not_detected():
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.detect(b"Trades,Order,Stocks\n")
    assert error.value.kind == "unrecognized_format"


# Real statements, read in place. Each either parses or fails because its sections are not the
# English ones. (account, transactions, holdings, names of the failing checks)
SAMPLE_OUTCOMES = {
    "synthetic_full_activity_2024_usd.csv": (
        "U12345678", 16, 18,
        # Its mark-to-market quantities for AFL, JNJ and KO do not add up with its own trades, and
        # its Open Positions Total row has its figures two columns to the left.
        ["afl_opening_units_match", "jnj_opening_units_match", "ko_opening_units_match", "total_cost_basis_match",
         "total_current_value_match"]),
    "custom_statement_trades_forex_dividends_ils.csv": ("IBKR", 43, 0, []),
    "lynx_activity_fii_cfds_eur.csv": ("A123123123", 1, 0, []),
    "realized_summary_pln_base_options_forex.csv": ("AB1234567", 2, 0, []),
    # Its trades carry an extra Account column, named in the section's header.
    "trades_only_multi_account_closedlots_sek_usd.csv": ("IBKR", 2, 0, []),
}


def test_real_localised_statement_is_no_pass(samples):
    # Only its "Statement" section keeps the English name; everything else is Russian.
    data = (samples / "ibkr-csv" / "russian_locale_full_activity_2021_rub.csv").read_bytes()
    assert kavlo.detect(data)["format"] == "is-ibkr"
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(data)
    assert error.value.kind == "parse_error"
    assert 'titled "Отчет по операциям", whose sections other than "Statement" are named in another language' in \
        str(error.value)


@pytest.mark.parametrize("name", sorted(SAMPLE_OUTCOMES))
def test_real_statements(samples, name):
    data = (samples / "ibkr-csv" / name).read_bytes()
    assert kavlo.detect(data)["format"] == "is-ibkr"
    result = kavlo.parse(data, schema="rebit")
    account, transactions, holdings, failing = SAMPLE_OUTCOMES[name]
    assert result["data"]["maskedAccNumber"] == account
    assert len(result["data"]["transactions"]["transaction"]) == transactions
    assert result["validation"]["row_level"]["checked_rows"] == transactions
    assert len(result["data"]["summary"]["investment"]["holdings"]["holding"]) == holdings
    assert [c["name"] for c in declared_checks(result) if not c["passed"]] == failing


# Worked out from the files. The first lays its trades out with an Account column, the second
# without a C. Price column: their headers say where each field is.
SAMPLE_TRANSACTIONS = {
    "trades_only_multi_account_closedlots_sek_usd.csv": [
        # -257 at 176.85 for 45450.45, commission -49; -200 at 12.5 for 2500, commission -0.07905.
        transaction(1, "HMBs", "HMBs", None, "2021-01-11T11:57:37Z", "SELL", 257, 176.85, 49, 45401.45),
        transaction(2, "UNIT", "UNIT", None, "2021-01-15T21:20:00Z", "SELL", 200, 12.5, 0.07905, 2499.92095),
    ],
    "realized_summary_pln_base_options_forex.csv": [
        # 10 at 158.4 for -1584, commission -1; -10 at 158.49 for 1584.9, commission -1.00938299.
        transaction(1, "AAPL", "AAPL", None, "2022-04-26T15:49:34Z", "BUY", 10, 158.4, 1, 1585),
        transaction(2, "AAPL", "AAPL", None, "2022-04-26T15:50:24Z", "SELL", 10, 158.49, 1.00938299, 1583.89061701),
    ],
}


@pytest.mark.parametrize("name", sorted(SAMPLE_TRANSACTIONS))
def test_real_trades_read_where_their_header_puts_them(samples, name):
    result = kavlo.parse((samples / "ibkr-csv" / name).read_bytes(), schema="rebit")
    assert result["data"]["transactions"]["transaction"] == SAMPLE_TRANSACTIONS[name]


def test_synthetic_sample_fails_exactly_where_its_own_quantities_disagree(samples):
    """Worked out from the file with Python's csv reader, independently of the library."""
    text = (samples / "ibkr-csv" / "synthetic_full_activity_2024_usd.csv").read_text("utf-8-sig")
    traded, marks = {}, {}
    for row in csv.reader(io.StringIO(text)):
        if row[:4] == ["Trades", "Data", "Order", "Stocks"]:
            traded[row[5]] = traded.get(row[5], 0) + float(row[7])
        elif row[:3] == ["Mark-to-Market Performance Summary", "Data", "Stocks"]:
            marks[row[3]] = (float(row[4]), float(row[5]))
    disagreeing = sorted(f"{s.lower()}_opening_units_match" for s, (prior, current) in marks.items()
                         if abs(prior + traded.get(s, 0) - current) >= 1)
    result = kavlo.parse(text.encode("utf-8"))
    failing = [c["name"] for c in declared_checks(result) if not c["passed"] and "_units_" in c["name"]]
    assert failing == disagreeing
    units_checks = [c for c in declared_checks(result) if c["name"].endswith("_units_match")
                    and "opening" not in c["name"]]
    assert len(units_checks) == len(marks) and all(c["passed"] for c in units_checks)


# --- the Transaction History report --------------------------------------------------------


def history_transaction(number, symbol, company, day, kind, units, value, rate=None, charge=None, narration="Trade"):
    t = {"txnId": f"IBKR-{number}", "companyName": company, "symbol": symbol, "exchange": "OTHERS",
         "equityCategory": "EQUITY", "narration": narration, "tradeValue": value, "type": kind,
         "shareHolderEquityType": "COMMON_STOCK", "units": units, "transactionDateTime": day}
    if rate is not None:
        t["rate"], t["totalCharge"] = rate, charge
    return t


def test_transaction_history_report():
    data = transaction_history()
    detection = kavlo.detect(data)
    assert (detection["format"], detection["confidence"]) == ("is-ibkr", "strong")
    result = kavlo.parse(data, schema="rebit")
    transactions = result["data"]["transactions"]
    assert (result["data"]["maskedAccNumber"], transactions["startDate"], transactions["endDate"]) == (
        "U1234567", "2025-10-01", "2025-11-03")
    # Purchases and sales as the activity statement's trades, dividends and payments in lieu as
    # dividends; tax withheld, interest, deposits, adjustments and conversions only move the cash.
    assert transactions["transaction"] == [
        history_transaction(1, "AAPL", "APPLE INC", "2025-10-06", "BUY", 10, 2501, 250, 1),
        history_transaction(2, "AAPL", "APPLE INC", "2025-10-20", "SELL", 4, 1048.95, 262.5, 1.05),
        history_transaction(3, "AAPL", "APPLE INC", "2025-11-03", "DIVIDEND", 0, 1.56,
                            narration="AAPL(US0378331005) Cash Dividend USD 0.26 per Share (Ordinary Dividend)"),
        history_transaction(4, "MSFT", "MICROSOFT CORP", "2025-10-15", "DIVIDEND", 0, 4.55,
                            narration="MSFT(US5949181045) Payment in Lieu of Dividend (Ordinary Dividend)"),
        history_transaction(5, "MSFT", "MICROSOFT CORP", "2025-10-28", "BUY", 2, 1041, 520, 1),
    ]
    assert result["validation"] == {
        "overall": "passed",
        "row_level": {"checked_rows": 5, "failed_rows": [], "passed": True},
        "summary_level": {"declared": {"checks": [check("cash_change_match", -601, -601),
                                                  check("ending_cash_match", 399, 399)], "passed": True},
                          "derived": {"checks": [], "passed": True}, "passed": True},
    }
    # The report prints days: in the kavlo schema each stands for midnight IST, marked as a day.
    kavlo_data = kavlo.parse(data)["data"]
    assert kavlo_data["kavlo"]["dateOnlyPaths"] == ["transactions.transaction.transactionDateTime"]
    assert kavlo_data["transactions"]["transaction"][0]["transactionDateTime"] == utc("2025-10-05 18:30:00")


def test_transaction_history_cash_that_does_not_add_up_fails():
    result = kavlo.parse(transaction_history(ending="500.00"))
    failing = [(c["name"], c["delta"]) for c in declared_checks(result) if not c["passed"]]
    assert failing == [("ending_cash_match", 101)]
    assert result["validation"]["overall"] == "failed"


def test_transaction_history_of_cash_alone_holds_nothing_without_an_account():
    cash_only = [HistoryRow("2025-10-01", "Electronic Fund Transfer", "Deposit", "-", "-", "-", "5.00", "-", "5.00")]
    assert kavlo.parse(transaction_history(rows=cash_only))["data"]["maskedAccNumber"] == "U1234567"
    with pytest.raises(kavlo.KavloParseError) as error:
        kavlo.parse(transaction_history(rows=cash_only, account="-"))
    assert error.value.kind == "parse_error"


@pytest.mark.parametrize("build", [activity_statement, transaction_history])
def test_a_file_whose_every_field_is_quoted_is_the_same_file(build):
    quoted = build(quoting=csv.QUOTE_ALL)
    assert quoted.startswith(b'"Statement","Header",')
    detection = kavlo.detect(quoted)
    assert (detection["format"], detection["confidence"], detection["reason"]) == (
        "is-ibkr", "strong", "ibkr-section-grid")
    assert kavlo.parse(quoted)["data"] == kavlo.parse(build())["data"]
