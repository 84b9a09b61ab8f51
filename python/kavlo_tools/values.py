"""Cell values for tables: exact decimals from the envelope's floats, and dates in India's time.

The extension renders every amount, unit count and rate as the double nearest to a decimal of
at most 15 significant digits, so the shortest repr of that double is the printed decimal.
Dates arrive as Unix seconds (the "kavlo" schema) or as ISO text (the "rebit" schema).
"""
from __future__ import annotations

import datetime as dt
import decimal
from typing import Optional, Union

IST = dt.timezone(dt.timedelta(hours=5, minutes=30), "IST")
CENT = decimal.Decimal("0.01")
# Room for any double's digits, so quantizing never rounds or raises.
WIDE = decimal.Context(prec=400)

Number = Union[int, float]
Moment = Union[int, str]


def exact(value: Optional[Number]) -> Optional[decimal.Decimal]:
    """The printed decimal behind a figure, with at least two decimal places."""
    if value is None or isinstance(value, bool):
        return None
    number = decimal.Decimal(repr(value)) if isinstance(value, float) else decimal.Decimal(value)
    exponent = number.as_tuple().exponent
    if isinstance(exponent, int) and exponent > -2:
        return number.quantize(CENT, context=WIDE)
    return number


def decimal_text(value: Optional[decimal.Decimal]) -> str:
    """A decimal as plain text: never in exponent form, never rounded."""
    return "" if value is None else format(value, "f")


def _from_text(text: str) -> Optional[dt.datetime]:
    """An instant from RFC 3339 text, or midnight in India for a plain date."""
    text = text.strip()
    if len(text) == 10:
        try:
            return dt.datetime.combine(dt.date.fromisoformat(text), dt.time(), IST)
        except ValueError:
            return None
    try:
        moment = dt.datetime.fromisoformat(text.replace("Z", "+00:00").replace("z", "+00:00"))
    except ValueError:
        return None
    return moment if moment.tzinfo else moment.replace(tzinfo=dt.timezone.utc)


def instant(value: Optional[Moment]) -> Optional[dt.datetime]:
    """The UTC instant of a date or date-time in either schema; None when it does not read."""
    if value is None or isinstance(value, bool):
        return None
    if isinstance(value, int):
        try:
            return dt.datetime.fromtimestamp(value, dt.timezone.utc)
        except (OverflowError, OSError, ValueError):
            return None
    moment = _from_text(value) if isinstance(value, str) else None
    return moment.astimezone(dt.timezone.utc) if moment else None


def india_date(value: Optional[Moment]) -> Optional[dt.date]:
    """The calendar date in India of a date or date-time: statements date everything in IST."""
    moment = instant(value)
    return moment.astimezone(IST).date() if moment else None


def date_only(value: Optional[Moment], date_only_hint: bool) -> bool:
    """Whether a date-time stands for a whole day rather than a printed time of day.

    In the "kavlo" schema the account lists such fields in dateOnlyPaths; in the "rebit" schema
    they are already plain dates."""
    if isinstance(value, str):
        return len(value.strip()) == 10
    return date_only_hint


def utc_text(moment: Optional[dt.datetime]) -> str:
    return "" if moment is None else moment.astimezone(dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
