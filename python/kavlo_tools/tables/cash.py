"""Bank account and credit card transactions: one table, so that both land in one ledger."""
from __future__ import annotations

from typing import Any, Dict, List, Optional

from ..values import exact
from .fields import Record, date_only_paths, day, extension, items, origin, text, when, whole

DEPOSIT_TIME = "transactions.transaction.transactionTimestamp"
CARD_TIME = "transactions.transaction.txnDate"


def _signed(amount: Any, kind: Any) -> Optional[Any]:
    value = exact(amount)
    if value is None or kind not in ("CREDIT", "DEBIT"):
        return None
    return value if kind == "CREDIT" else -value


def deposit_rows(envelope: Record, file: str) -> Dict[str, List[Dict[str, Any]]]:
    data = envelope.get("data")
    base, daily = origin(envelope, file), date_only_paths(data)
    rows = []
    for txn in items(data, "transactions", "transaction"):
        moment = txn.get("transactionTimestamp")
        rows.append({
            **base,
            "date": day(moment) or day(txn.get("valueDate")),
            **when(moment, DEPOSIT_TIME, daily),
            "value_date": day(txn.get("valueDate")),
            "narration": text(txn.get("narration")),
            "reference": text(txn.get("reference")),
            "txn_id": text(txn.get("txnId")),
            "type": text(txn.get("type")),
            "amount": exact(txn.get("amount")),
            "signed_amount": _signed(txn.get("amount"), txn.get("type")),
            "balance": exact(txn.get("currentBalance")),
            "mode": text(txn.get("mode")),
        })
    return {"transactions": rows}


def card_rows(envelope: Record, file: str) -> Dict[str, List[Dict[str, Any]]]:
    data = envelope.get("data")
    base, daily = origin(envelope, file), date_only_paths(data)
    rows = []
    for txn in items(data, "transactions", "transaction"):
        moment = txn.get("txnDate")
        rows.append({
            **base,
            "date": day(moment) or day(txn.get("valueDate")),
            **when(moment, CARD_TIME, daily),
            "value_date": day(txn.get("valueDate")),
            "narration": text(txn.get("narration")),
            "txn_id": text(txn.get("txnId")),
            "type": text(txn.get("txnType")),
            "amount": exact(txn.get("amount")),
            "signed_amount": _signed(txn.get("amount"), txn.get("txnType")),
            "card": text(txn.get("maskedCardNumber")),
            "owner": text(extension(txn, "owner")),
            "reward_points": whole(extension(txn, "rewardPoints")),
        })
    return {"transactions": rows}
