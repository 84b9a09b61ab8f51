"""A rate sheet in long form, one row per currency and rate: the sheet's columns vary from day
to day, the table's do not."""
from __future__ import annotations

from typing import Any, Dict, List

from ..values import exact, instant
from .fields import Record, day, dig, items, text, whole


def rate_rows(envelope: Record, file: str) -> Dict[str, List[Dict[str, Any]]]:
    data = envelope.get("data")
    published = dig(data, "publishedAt")
    base = {
        "file": file,
        "format": text(envelope.get("format")),
        "date": day(dig(data, "date")),
        "published_at": instant(published) if isinstance(published, (int, str)) else None,
    }
    columns = [c for c in dig(data, "columns") or () if isinstance(c, str)]
    rows = []
    for row in items(data, "currencies"):
        found = row.get("rates")
        rates: Dict[str, Any] = found if isinstance(found, dict) else {}
        # The sheet's left-to-right order, then any rate the column list does not name.
        order = [c for c in columns if c in rates] + sorted(set(rates) - set(columns))
        for rate_type in order:
            rate = rates[rate_type]
            rows.append({
                **base,
                "currency": text(row.get("currency")),
                "name": text(row.get("name")),
                "unit": whole(row.get("unit")),
                "rate_type": rate_type,
                "rate": exact(rate) if isinstance(rate, (int, float)) else None,
            })
    return {"rates": rows}
