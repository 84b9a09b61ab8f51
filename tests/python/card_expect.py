"""Helpers for writing expected card statement results readably."""
import datetime

IST = datetime.timezone(datetime.timedelta(hours=5, minutes=30))


def ist(y, m, d, hh=0, mm=0):
    """Unix seconds of a wall-clock time in India (a date alone is its midnight)."""
    return int(datetime.datetime(y, m, d, hh, mm, tzinfo=IST).timestamp())


def check(name, declared, computed, source="declared"):
    entry = {"computed": computed, "name": name, "passed": abs(declared - computed) < 1.0, "source": source}
    if source == "declared":
        entry["declared"] = declared
    if not entry["passed"]:
        entry["delta"] = declared - computed
    return entry


def validation(declared=(), derived=()):
    declared_passed = all(c["passed"] for c in declared)
    derived_passed = all(c["passed"] for c in derived)
    overall = "failed" if not declared_passed else ("warning" if not derived_passed else "passed")
    return {
        "overall": overall,
        "row_level": {"checked_rows": 0, "failed_rows": [], "passed": True},
        "summary_level": {
            "declared": {"checks": list(declared), "passed": declared_passed},
            "derived": {"checks": list(derived), "passed": derived_passed},
            "passed": declared_passed and derived_passed,
        },
    }


def keys_anywhere(value):
    """Every object key at any depth."""
    if isinstance(value, dict):
        for key, child in value.items():
            yield key
            yield from keys_anywhere(child)
    elif isinstance(value, list):
        for child in value:
            yield from keys_anywhere(child)


VERSION = 1.100000023841858
