"""Interactive Brokers activity statements as the CSV download writes them.

The file is a stack of sections; every record starts with the section's name and its kind
(Header, Data, SubTotal, Total, Notes), so tables of different widths share one file. Fields
holding commas are quoted ("2024-03-08, 10:30:00", the broker's address).

`activity_statement()` writes a realistic statement: several stocks, an instrument listed
under two symbols (BRK B and BRK.B, with a position under each), a security sold out during
the period, trades either side of the 2024 daylight-saving changes and one printed without a
time, a position without an instrument entry or mark-to-market line, and the sections this
reader skips (Net Asset Value, Cash Report, Dividends, options and forex trades, lots).
Every part can be replaced through keyword arguments; `trades_account` writes the Trades
section as statements for several accounts do, with an Account column after Currency.
"""
import csv
import io
from typing import NamedTuple


class Instrument(NamedTuple):
    symbols: str  # "BRK B, BRK.B": the canonical symbol first
    description: str
    security_id: str


class Mark(NamedTuple):
    symbol: str
    prior: str
    current: str


class Position(NamedTuple):
    symbol: str
    quantity: str
    cost_basis: str
    close_price: str
    value: str


class Trade(NamedTuple):
    symbol: str
    when: str  # New York time, "2024-03-08, 10:30:00", or a date alone
    quantity: str  # negative for a sale
    price: str
    proceeds: str  # negative for a purchase
    commission: str  # negative


INSTRUMENTS = [
    Instrument("AAPL", "APPLE INC", "US0378331005"),
    Instrument("BRK B, BRK.B", "BERKSHIRE HATHAWAY INC-CL B", "US0846707026"),
    Instrument("INTC", "INTEL CORP", "US4581401001"),
    Instrument("MSFT", "MICROSOFT CORP", "US5949181045"),
]

MARKS = [
    Mark("AAPL", "0", "12"),
    Mark("BRK B", "5", "8"),
    Mark("INTC", "15", "0"),
    Mark("MSFT", "10", "12"),
]

POSITIONS = [
    Position("AAPL", "12", "1221.75", "130.50", "1566.00"),
    Position("BRK B", "5", "2000.00", "410.00", "2050.00"),
    Position("BRK.B", "3", "1201.00", "411.50", "1234.50"),
    Position("MSFT", "12", "4500.00", "420.00", "5040.00"),
    Position("XYZ", "7", "70.00", "12.00", "84.00"),
]

TRADES = [
    Trade("AAPL", "2024-11-04, 09:45:00", "-3", "120.00", "360.00", "-1.05"),
    Trade("AAPL", "2024-03-08, 10:30:00", "10", "100.00", "-1000.00", "-1.00"),
    Trade("AAPL", "2024-03-11, 10:30:00", "5", "110.00", "-550.00", "-1.00"),
    Trade("BRK.B", "2024-05-01, 12:00:00", "3", "400.00", "-1200.00", "-1.00"),
    Trade("INTC", "2024-02-01, 11:00:00", "5", "40.00", "-200.00", "-1.00"),
    Trade("INTC", "2024-07-01, 15:00:00", "-20", "30.00", "600.00", "-1.00"),
    Trade("MSFT", "2024-06-03", "2", "400.00", "-800.00", "-1.00"),
    # A cancelled order: proceeds and commission add up to nothing.
    Trade("MSFT", "2024-06-04, 10:00:00", "0", "0", "0", "0"),
]


def _statement(period, generated):
    return [
        ["Statement", "Header", "Field Name", "Field Value"],
        ["Statement", "Data", "BrokerName", "Interactive Brokers LLC"],
        ["Statement", "Data", "BrokerAddress", "Two Pickwick Plaza, Greenwich, CT 06830"],
        ["Statement", "Data", "Title", "Activity Statement"],
        ["Statement", "Data", "Period", period],
        ["Statement", "Data", "WhenGenerated", generated],
    ]


def _account(name, account):
    rows = [["Account Information", "Header", "Field Name", "Field Value"]]
    if name is not None:
        rows.append(["Account Information", "Data", "Name", name])
    if account is not None:
        rows.append(["Account Information", "Data", "Account", account])
    rows += [
        ["Account Information", "Data", "Account Type", "Individual"],
        ["Account Information", "Data", "Customer Type", "Individual"],
        ["Account Information", "Data", "Base Currency", "USD"],
    ]
    return rows


def _net_asset_value():
    return [
        ["Net Asset Value", "Header", "Asset Class", "Prior Total", "Current Long", "Current Short",
         "Current Total", "Change"],
        ["Net Asset Value", "Data", "Cash", "5210.40", "2894.13", "0", "2894.13", "-2316.27"],
        ["Net Asset Value", "Data", "Stock", "7300.00", "9974.50", "0", "9974.50", "2674.50"],
        ["Change in NAV", "Header", "Field Name", "Field Value"],
        ["Change in NAV", "Data", "Starting Value", "12510.40"],
        ["Change in NAV", "Data", "Ending Value", "12868.63"],
    ]


def _marks(marks):
    rows = [["Mark-to-Market Performance Summary", "Header", "Asset Category", "Symbol", "Prior Quantity",
             "Current Quantity", "Prior Price", "Current Price", "Mark-to-Market P/L Position",
             "Mark-to-Market P/L Transaction", "Mark-to-Market P/L Commissions", "Mark-to-Market P/L Other",
             "Mark-to-Market P/L Total", "Code"]]
    for m in marks:
        current_price = "--" if m.current == "0" else "1.00"
        rows.append(["Mark-to-Market Performance Summary", "Data", "Stocks", m.symbol, m.prior, m.current,
                     "1.00", current_price, "0", "0", "0", "0", "0", ""])
    rows.append(["Mark-to-Market Performance Summary", "Data", "Total", "", "", "", "", "", "0", "0", "0", "0",
                 "0", ""])
    return rows


def _cash_and_realized():
    return [
        ["Realized & Unrealized Performance Summary", "Header", "Asset Category", "Symbol", "Cost Adj.",
         "Realized S/T Profit", "Realized Total", "Code"],
        ["Realized & Unrealized Performance Summary", "Data", "Stocks", "INTC", "0", "-1.00", "-1.00", ""],
        ["Cash Report", "Header", "Currency Summary", "Currency", "Total", "Securities", "Futures"],
        ["Cash Report", "Data", "Starting Cash", "Base Currency Summary", "5210.40", "5210.40", "0"],
        ["Cash Report", "Data", "Ending Cash", "Base Currency Summary", "2894.13", "2894.13", "0"],
    ]


def _positions(positions, total):
    rows = [["Open Positions", "Header", "DataDiscriminator", "Asset Category", "Currency", "Symbol", "Quantity",
             "Mult", "Cost Price", "Cost Basis", "Close Price", "Value", "Unrealized P/L", "Code"]]
    for p in positions:
        rows.append(["Open Positions", "Data", "Summary", "Stocks", "USD", p.symbol, p.quantity, "1", "0",
                     p.cost_basis, p.close_price, p.value, "0", ""])
        if p.symbol == "AAPL":
            # Tax lots repeat the summary line's figures in part.
            rows.append(["Open Positions", "Data", "Lot", "Stocks", "USD", p.symbol, "10", "1", "100.1",
                         "1001.00", p.close_price, "1305.00", "304.00", ""])
    rows.append(["Open Positions", "Data", "Summary", "Equity and Index Options", "USD", "SPY 20DEC24 500 C",
                 "1", "100", "3.10", "310.00", "2.00", "200.00", "-110.00", ""])
    if total:
        cost = f"{sum(float(p.cost_basis) for p in positions):.2f}"
        value = f"{sum(float(p.value) for p in positions):.2f}"
        rows.append(["Open Positions", "Total", "", "Stocks", "USD", "", "", "", "", cost, "", value, "0", ""])
    return rows


def _with_account_column(rows, account):
    """The Trades rows with an Account column after Currency, filled on the data rows."""
    filler = {"Header": "Account", "Data": account}
    return [row[:5] + [filler.get(row[1], "")] + row[5:] for row in rows]


def _trades(trades, account):
    rows = [["Trades", "Header", "DataDiscriminator", "Asset Category", "Currency", "Symbol", "Date/Time",
             "Quantity", "T. Price", "C. Price", "Proceeds", "Comm/Fee", "Basis", "Realized P/L", "MTM P/L",
             "Code"]]
    by_symbol = {}
    for t in trades:
        by_symbol.setdefault(t.symbol, []).append(t)
    for symbol, group in by_symbol.items():
        for t in group:
            code = "C" if t.quantity.startswith("-") else "O"
            rows.append(["Trades", "Data", "Order", "Stocks", "USD", t.symbol, t.when, t.quantity, t.price,
                         t.price, t.proceeds, t.commission, "0", "0", "0", code])
        rows.append(["Trades", "SubTotal", "", "Stocks", "USD", symbol, "", "0", "", "", "0", "0", "0", "0",
                     "0", ""])
    rows.append(["Trades", "Total", "", "Stocks", "USD", "", "", "", "", "", "0", "0", "0", "0", "0", ""])
    rows += [
        ["Trades", "Header", "DataDiscriminator", "Asset Category", "Currency", "Symbol", "Date/Time", "Quantity",
         "T. Price", "", "Proceeds", "Comm in USD", "", "", "MTM in USD", "Code"],
        ["Trades", "Data", "Order", "Forex", "USD", "EUR.USD", "2024-04-02, 04:22:32", "3,114", "1.0793", "",
         "-3360.94", "-2.00", "", "", "-1.20", ""],
        ["Trades", "Data", "Order", "Equity and Index Options", "USD", "SPY 20DEC24 500 C",
         "2024-04-03, 10:00:00", "1", "3.10", "3.05", "-310.00", "-0.65", "310.65", "0", "-5.00", "O"],
    ]
    return _with_account_column(rows, account) if account else rows


def _tail(instruments):
    rows = [
        ["Deposits & Withdrawals", "Header", "Currency", "Settle Date", "Description", "Amount"],
        ["Deposits & Withdrawals", "Data", "USD", "2024-01-10", "Electronic Fund Transfer", "1000"],
        ["Deposits & Withdrawals", "Data", "Total", "", "", "1000"],
        ["Dividends", "Header", "Currency", "Date", "Description", "Amount"],
        ["Dividends", "Data", "USD", "2024-05-16", "AAPL(US0378331005) Cash Dividend USD 0.25 per Share (Ordinary "
         "Dividend)", "3.00"],
        ["Financial Instrument Information", "Header", "Asset Category", "Symbol", "Description", "Conid",
         "Security ID", "Listing Exch", "Multiplier", "Type", "Code"],
    ]
    for i in instruments:
        rows.append(["Financial Instrument Information", "Data", "Stocks", i.symbols, i.description, "265598",
                     i.security_id, "NASDAQ", "1", "COMMON", ""])
    rows += [
        ["Codes", "Header", "Code", "Meaning"],
        ["Codes", "Data", "O", "Opening Trade"],
        ["Codes", "Data", "C", "Closing Trade"],
    ]
    return rows


def activity_statement(*, name="Jane Q Investor", account="U7654321",
                       period="January 1, 2024 - December 31, 2024", generated="2025-01-02, 09:15:00 EST",
                       instruments=INSTRUMENTS, marks=MARKS, positions=POSITIONS, trades=TRADES,
                       positions_total=True, trades_account=None, bom=False, newline="\n",
                       quoting=csv.QUOTE_MINIMAL):
    """The statement's bytes. `name` or `account` None leaves that line out; `quoting`
    csv.QUOTE_ALL quotes every field, as some exports do."""
    rows = (_statement(period, generated) + _account(name, account) + _net_asset_value() + _marks(marks)
            + _cash_and_realized() + _positions(positions, positions_total) + _trades(trades, trades_account)
            + _tail(instruments))
    return _write(rows, bom, newline, quoting)


def _write(rows, bom=False, newline="\n", quoting=csv.QUOTE_MINIMAL):
    out = io.StringIO()
    csv.writer(out, lineterminator=newline, quoting=quoting).writerows(rows)
    data = out.getvalue().encode("utf-8")
    return b"\xef\xbb\xbf" + data if bom else data


# ---- the Transaction History report --------------------------------------------------------

class HistoryRow(NamedTuple):
    date: str  # "2025-11-03"
    description: str
    type: str  # "Buy", "Sell", "Dividend", "Foreign Tax Withholding", ...
    symbol: str  # "-" for none
    quantity: str  # signed; "-" for none
    price: str
    gross: str
    commission: str
    net: str


HISTORY_ROWS = [
    HistoryRow("2025-10-01", "Electronic Fund Transfer", "Deposit", "-", "-", "-", "2000.00", "-", "2000.00"),
    HistoryRow("2025-10-06", "APPLE INC", "Buy", "AAPL", "10", "250.00", "-2500.00", "-1.00", "-2501.00"),
    HistoryRow("2025-10-20", "APPLE INC", "Sell", "AAPL", "-4", "262.50", "1050.00", "-1.05", "1048.95"),
    HistoryRow("2025-11-03", "AAPL(US0378331005) Cash Dividend USD 0.26 per Share (Ordinary Dividend)",
               "Dividend", "AAPL", "-", "-", "1.56", "-", "1.56"),
    HistoryRow("2025-11-03", "AAPL(US0378331005) Cash Dividend USD 0.26 per Share - US Tax", "Foreign Tax Withholding",
               "AAPL", "-", "-", "-0.47", "-", "-0.47"),
    HistoryRow("2025-10-15", "MSFT(US5949181045) Payment in Lieu of Dividend (Ordinary Dividend)",
               "Payment in Lieu", "MSFT", "-", "-", "4.55", "-", "4.55"),
    HistoryRow("2025-10-28", "MICROSOFT CORP", "Buy", "MSFT", "2", "520.00", "-1040.00", "-1.00", "-1041.00"),
    HistoryRow("2025-11-03", "USD Credit Interest for Oct-2025", "Credit Interest", "-", "-", "-", "3.21", "-", "3.21"),
    HistoryRow("2025-10-10", "Net Amount in Base from Forex Trade: 100 EUR.USD", "Forex Trade Component", "-", "-",
               "-", "-116.40", "-", "-116.40"),
    HistoryRow("2025-10-31", "Fee Adjustment", "Adjustment", "-", "-", "-", "-0.40", "-", "-0.40"),
]


def transaction_history(*, rows=HISTORY_ROWS, account="U1234567", starting="1000.00", change=None, ending=None,
                        title="Transaction History", quoting=csv.QUOTE_MINIMAL):
    """The Transaction History report's bytes; the summary's change and ending cash follow from
    the rows unless given."""
    from decimal import Decimal

    net = sum((Decimal(r.net) for r in rows if r.net != "-"), Decimal("0"))
    change = f"{net:.2f}" if change is None else change
    ending = f"{Decimal(starting) + net:.2f}" if ending is None else ending
    records = [
        ["Statement", "Header", "Field Name", "Field Value"],
        ["Statement", "Data", "BrokerName", "Interactive Brokers LLC"],
        ["Statement", "Data", "Title", title],
        ["Statement", "Data", "Period", "October 1, 2025 - November 3, 2025"],
        ["Statement", "Data", "WhenGenerated", "2025-11-04, 08:00:00 EST"],
        ["Summary", "Header", "Field Name", "Field Value"],
        ["Summary", "Data", "Base Currency", "USD"],
        ["Summary", "Data", "Starting Cash", starting],
        ["Summary", "Data", "Change", change],
        ["Summary", "Data", "Ending Cash", ending],
        ["Transaction History", "Header", "Date", "Account", "Description", "Transaction Type", "Symbol", "Quantity",
         "Price", "Gross Amount", "Commission", "Net Amount"],
    ]
    for r in rows:
        records.append(["Transaction History", "Data", r.date, account, r.description, r.type, r.symbol,
                        r.quantity, r.price, r.gross, r.commission, r.net])
    return _write(records, quoting=quoting)
