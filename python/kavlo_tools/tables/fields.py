"""Reading an envelope's data safely: every level may be absent, and the "rebit" schema drops
the "kavlo" extension blocks."""
from __future__ import annotations

import datetime as dt
from typing import Any, Dict, FrozenSet, List, Mapping, Optional, Sequence

from ..values import date_only, instant, india_date

Record = Mapping[str, Any]


def dig(record: Any, *keys: str) -> Any:
    """record[k1][k2]... or None when any level is missing or not a record."""
    for key in keys:
        if not isinstance(record, Mapping):
            return None
        record = record.get(key)
    return record


def items(record: Any, *keys: str) -> List[Record]:
    """The records of a list under record[k1][k2]...; an absent list is empty."""
    found = dig(record, *keys)
    if not isinstance(found, Sequence) or isinstance(found, (str, bytes)):
        return []
    return [item for item in found if isinstance(item, Mapping)]


def extension(record: Any, key: str) -> Any:
    """A field of the record's "kavlo" block (absent in the "rebit" schema)."""
    return dig(record, "kavlo", key)


def text(value: Any) -> Optional[str]:
    return value if isinstance(value, str) else None


def whole(value: Any) -> Optional[int]:
    return value if isinstance(value, int) and not isinstance(value, bool) else None


def date_only_paths(data: Any) -> FrozenSet[str]:
    paths = extension(data, "dateOnlyPaths")
    return frozenset(p for p in paths if isinstance(p, str)) if isinstance(paths, list) else frozenset()


def when(value: Any, path: str, date_only_set: FrozenSet[str]) -> Dict[str, Optional[dt.datetime]]:
    """The timestamp cell of a date-time: empty when it only stands for a day."""
    if not isinstance(value, (int, str)) or isinstance(value, bool) or date_only(value, path in date_only_set):
        return {"timestamp": None}
    return {"timestamp": instant(value)}


def day(value: Any) -> Optional[dt.date]:
    return india_date(value) if isinstance(value, (int, str)) and not isinstance(value, bool) else None


def origin(envelope: Record, file: str) -> Dict[str, Any]:
    return {"file": file, "format": text(envelope.get("format")),
            "account": text(dig(envelope, "data", "maskedAccNumber"))}
