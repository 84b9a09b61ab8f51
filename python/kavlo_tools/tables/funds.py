"""Mutual fund transactions and holdings from a consolidated account statement."""
from __future__ import annotations

from typing import Any, Dict, List, Optional, Tuple

from ..values import exact
from .fields import Record, day, extension, items, origin, text

HOLDINGS = ("summary", "investment", "holdings", "holding")


def _scheme(record: Record, folio: Optional[str]) -> Dict[str, Any]:
    return {
        "folio": folio,
        "isin": text(record.get("isin")),
        "amfi_code": text(record.get("amfiCode")),
        "scheme_code": text(record.get("schemeCode")),
        "amc": text(record.get("amc")),
    }


def _names(holdings: List[Record]) -> Dict[Tuple[Optional[str], Optional[str]], str]:
    """Scheme names by (folio, ISIN) and by ISIN alone: transactions carry no name of their own."""
    names: Dict[Tuple[Optional[str], Optional[str]], str] = {}
    for holding in holdings:
        name = text(extension(holding, "schemeName"))
        if name:
            names.setdefault((text(holding.get("folioNo")), text(holding.get("isin"))), name)
            names.setdefault((None, text(holding.get("isin"))), name)
    return names


def fund_rows(envelope: Record, file: str) -> Dict[str, List[Dict[str, Any]]]:
    data = envelope.get("data")
    base, holdings = origin(envelope, file), items(data, *HOLDINGS)
    names = _names(holdings)
    transactions = []
    for txn in items(data, "transactions", "transaction"):
        folio, isin = text(extension(txn, "folioNo")), text(txn.get("isin"))
        transactions.append({
            **base,
            **_scheme(txn, folio),
            "scheme": names.get((folio, isin)) or names.get((None, isin)),
            "date": day(txn.get("orderDate")) or day(txn.get("executionDate")) or day(txn.get("navDate")),
            "type": text(txn.get("type")),
            "category": text(extension(txn, "transactionCategory")),
            "narration": text(txn.get("narration")),
            "amount": exact(txn.get("amount")),
            "units": exact(extension(txn, "units")),
            "nav": exact(txn.get("nav")),
            "nav_date": day(txn.get("navDate")),
            "unit_balance": exact(txn.get("closingUnits")),
            "fees": exact(extension(txn, "fees")),
            "dividend_rate": exact(extension(txn, "dividendRate")),
        })
    held = [{
        **base,
        **_scheme(holding, text(holding.get("folioNo"))),
        "scheme": text(extension(holding, "schemeName")),
        "registrar": text(holding.get("registrar")),
        "units": exact(holding.get("units")),
        "nav": exact(holding.get("nav")),
        "nav_date": day(extension(holding, "navDate")),
        "cost": exact(extension(holding, "totalInvested")),
        "value": exact(extension(holding, "currentValue")),
        "unrealized_gain": exact(extension(holding, "unrealizedPl")),
        "opening_units": exact(extension(holding, "openingBalance")),
        "lien_units": exact(holding.get("lienUnits")),
        "locked_units": exact(holding.get("lockingUnits")),
    } for holding in holdings]
    return {"mf_transactions": transactions, "mf_holdings": held}
