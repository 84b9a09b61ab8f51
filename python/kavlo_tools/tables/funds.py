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


SchemeKey = Tuple[Optional[str], Optional[str], Optional[str]]


def _scheme_key(record: Record, folio: Optional[str]) -> SchemeKey:
    """(folio, ISIN, scheme code): the ISIN ties a record to its scheme; where a statement
    prints none, the scheme code does, so that the schemes of one folio stay apart."""
    isin = text(record.get("isin"))
    return folio, isin, None if isin else text(record.get("schemeCode"))


def _names(holdings: List[Record]) -> Dict[SchemeKey, str]:
    """Scheme names by folio and scheme, and by ISIN alone: transactions carry no name of their own."""
    names: Dict[SchemeKey, str] = {}
    for holding in holdings:
        name = text(extension(holding, "schemeName"))
        if name:
            names.setdefault(_scheme_key(holding, text(holding.get("folioNo"))), name)
            isin = text(holding.get("isin"))
            if isin:
                names.setdefault((None, isin, None), name)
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
            "scheme": names.get(_scheme_key(txn, folio)) or (names.get((None, isin, None)) if isin else None),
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
