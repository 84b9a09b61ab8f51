"""Broker trades and holdings."""
from __future__ import annotations

from typing import Any, Dict, List

from ..values import exact
from .fields import Record, date_only_paths, day, extension, items, origin, text, when

TRADE_TIME = "transactions.transaction.transactionDateTime"
HOLDINGS = ("summary", "investment", "holdings", "holding")


def equity_rows(envelope: Record, file: str) -> Dict[str, List[Dict[str, Any]]]:
    data = envelope.get("data")
    base, daily = origin(envelope, file), date_only_paths(data)
    trades = []
    for txn in items(data, "transactions", "transaction"):
        moment = txn.get("transactionDateTime")
        trades.append({
            **base,
            "date": day(moment),
            **when(moment, TRADE_TIME, daily),
            "symbol": text(txn.get("symbol")),
            "isin": text(txn.get("isin")),
            "company": text(txn.get("companyName")),
            "type": text(txn.get("type")),
            "units": exact(txn.get("units")),
            "price": exact(txn.get("rate")),
            "value": exact(txn.get("tradeValue")),
            "charges": exact(txn.get("totalCharge")),
            "other_charges": exact(txn.get("otherCharges")),
            "exchange": text(txn.get("exchange")),
            "category": text(txn.get("equityCategory")),
            "instrument": text(txn.get("instrumentType")),
            "option_type": text(txn.get("optionType")),
            "strike": exact(txn.get("strikePrice")),
            "order_id": text(txn.get("orderId")),
            "trade_id": text(txn.get("tradeId")),
            "txn_id": text(txn.get("txnId")),
            "narration": text(txn.get("narration")),
        })
    held = [{
        **base,
        "description": text(holding.get("description")),
        "isin": text(holding.get("isin")),
        "issuer": text(holding.get("issuerName")),
        "units": exact(holding.get("units")),
        "average_cost": exact(holding.get("rate")),
        "last_price": exact(holding.get("lastTradedPrice")),
        "opening_units": exact(extension(holding, "openingBalance")),
        "bought_units": exact(extension(holding, "periodBuyUnits")),
        "sold_units": exact(extension(holding, "periodSellUnits")),
        "invested": exact(extension(holding, "periodInvestedValue")),
        "realized": exact(extension(holding, "periodRealizedValue")),
    } for holding in items(data, *HOLDINGS)]
    return {"equity_transactions": trades, "equity_holdings": held}
