"""The tables, their columns in order, and what each column holds.

Kinds: text, date (a calendar date in India), timestamp (a UTC instant, only where the statement
printed a time of day), decimal (the printed figure, exact), integer, boolean. A cell with
nothing to say is None.
"""
from __future__ import annotations

from typing import Dict, NamedTuple, Tuple


class Column(NamedTuple):
    name: str
    kind: str
    doc: str


FILE = Column("file", "text", "the statement file the row came from")
FORMAT = Column("format", "text", "the statement format id, e.g. ba-hdfc")
ACCOUNT = Column("account", "text", "the account number as the statement masks it")
ORIGIN = (FILE, FORMAT, ACCOUNT)

TRANSACTIONS = ORIGIN + (
    Column("date", "date", "the transaction date"),
    Column("timestamp", "timestamp", "the transaction time, when the statement prints one"),
    Column("value_date", "date", "the value date"),
    Column("narration", "text", "the statement's description"),
    Column("reference", "text", "cheque or reference number (bank accounts)"),
    Column("txn_id", "text", "the institution's transaction id"),
    Column("type", "text", "CREDIT or DEBIT"),
    Column("amount", "decimal", "the amount as printed, never negative"),
    Column("signed_amount", "decimal", "the amount, negative for a debit"),
    Column("balance", "decimal", "the balance printed after the transaction (bank accounts)"),
    Column("mode", "text", "CASH, ATM, CARD, UPI, FT or OTHERS (bank accounts)"),
    Column("card", "text", "the card that made the transaction (credit cards)"),
    Column("owner", "text", "the card holder the transaction is attributed to (credit cards)"),
    Column("reward_points", "integer", "reward points printed against the transaction (credit cards)"),
)

SCHEME = (
    Column("folio", "text", "the folio number"),
    Column("isin", "text", "the scheme's ISIN"),
    Column("amfi_code", "text", "the scheme's AMFI code"),
    Column("scheme_code", "text", "the registrar's scheme code"),
    Column("scheme", "text", "the scheme's name"),
    Column("amc", "text", "the fund house"),
)

MF_TRANSACTIONS = ORIGIN + SCHEME + (
    Column("date", "date", "the transaction date"),
    Column("type", "text", "BUY, SELL or OTHERS"),
    Column("category", "text", "what kind of transaction, e.g. PURCHASE_SIP, REDEMPTION"),
    Column("narration", "text", "the statement's description"),
    Column("amount", "decimal", "the money amount"),
    Column("units", "decimal", "units, negative when they leave the folio"),
    Column("nav", "decimal", "the NAV the transaction was made at"),
    Column("nav_date", "date", "the date of that NAV"),
    Column("unit_balance", "decimal", "units in the folio after the transaction"),
    Column("fees", "decimal", "stamp duty and other charges"),
    Column("dividend_rate", "decimal", "the dividend per unit, for dividend transactions"),
)

MF_HOLDINGS = ORIGIN + SCHEME + (
    Column("registrar", "text", "the registrar and transfer agent"),
    Column("units", "decimal", "units held at the end of the period"),
    Column("nav", "decimal", "the closing NAV"),
    Column("nav_date", "date", "the date of the closing NAV"),
    Column("cost", "decimal", "money invested in the units held"),
    Column("value", "decimal", "market value at the closing NAV"),
    Column("unrealized_gain", "decimal", "value minus cost"),
    Column("opening_units", "decimal", "units held at the start of the period"),
    Column("lien_units", "decimal", "units under lien"),
    Column("locked_units", "decimal", "units under lock-in"),
)

EQUITY_TRANSACTIONS = ORIGIN + (
    Column("date", "date", "the trade date"),
    Column("timestamp", "timestamp", "the trade time"),
    Column("symbol", "text", "the ticker"),
    Column("isin", "text", "the security's ISIN"),
    Column("company", "text", "the issuer's name"),
    Column("type", "text", "BUY, SELL, BONUS, SPLIT, DIVIDEND, RIGHTS or OTHERS"),
    Column("units", "decimal", "the quantity traded, never negative"),
    Column("price", "decimal", "the price per unit"),
    Column("value", "decimal", "the money value of the trade"),
    Column("charges", "decimal", "commissions and fees"),
    Column("other_charges", "decimal", "other charges"),
    Column("exchange", "text", "the exchange"),
    Column("category", "text", "the equity category"),
    Column("instrument", "text", "the instrument type"),
    Column("option_type", "text", "CALL or PUT, for options"),
    Column("strike", "decimal", "the strike price, for options"),
    Column("order_id", "text", "the broker's order id"),
    Column("trade_id", "text", "the broker's trade id"),
    Column("txn_id", "text", "the transaction id"),
    Column("narration", "text", "the statement's description"),
)

EQUITY_HOLDINGS = ORIGIN + (
    Column("description", "text", "the broker's short name for the security (its ticker)"),
    Column("isin", "text", "the security's ISIN"),
    Column("issuer", "text", "the issuer's name"),
    Column("units", "decimal", "the quantity held at the end of the period"),
    Column("average_cost", "decimal", "the average cost per unit"),
    Column("last_price", "decimal", "the closing price of the period"),
    Column("opening_units", "decimal", "units held at the start of the period"),
    Column("bought_units", "decimal", "units bought in the period"),
    Column("sold_units", "decimal", "units sold in the period"),
    Column("invested", "decimal", "money spent on purchases in the period"),
    Column("realized", "decimal", "money received from sales in the period"),
)

RATES = (
    FILE,
    FORMAT,
    Column("date", "date", "the day the sheet is for"),
    Column("published_at", "timestamp", "when the sheet says it was published"),
    Column("currency", "text", "the ISO 4217 code"),
    Column("name", "text", "the currency's name as printed"),
    Column("unit", "integer", "how many units of the currency the rate is for (1 or 100)"),
    Column("rate_type", "text", "the sheet's column, e.g. tt_buy, cn_sell"),
    Column("rate", "decimal", "the rate in rupees"),
)

TABLES: Dict[str, Tuple[Column, ...]] = {
    "transactions": TRANSACTIONS,
    "mf_transactions": MF_TRANSACTIONS,
    "mf_holdings": MF_HOLDINGS,
    "equity_transactions": EQUITY_TRANSACTIONS,
    "equity_holdings": EQUITY_HOLDINGS,
    "rates": RATES,
}

# The tables each category fills, its main (transaction) table first.
CATEGORY_TABLES: Dict[str, Tuple[str, ...]] = {
    "bank_account": ("transactions",),
    "credit_card": ("transactions",),
    "mutual_funds": ("mf_transactions", "mf_holdings"),
    "intl_stocks": ("equity_transactions", "equity_holdings"),
    "reference_rates": ("rates",),
}
