"""What a run shows a person: the summary of each file, detections and the format registry."""
from __future__ import annotations

from typing import Any, Dict, Iterable, Mapping, Optional, Sequence

from rich.table import Table
from rich.text import Text

from .reading import Outcome
from .tables.fields import dig
from .values import india_date

STATUS_STYLE = {"passed": "green", "warning": "yellow", "failed": "bold red"}

CATEGORY_NAMES = {
    "bank_account": "bank account",
    "credit_card": "credit card",
    "mutual_funds": "mutual funds (CAS)",
    "intl_stocks": "broker activity",
    "reference_rates": "forex rate sheet",
}


def _period(data: Any) -> str:
    start = india_date(dig(data, "transactions", "startDate"))
    end = india_date(dig(data, "transactions", "endDate"))
    if start or end:
        return f"{start or '?'} – {end or '?'}"
    day = india_date(dig(data, "date"))
    return str(day) if day else ""


def _count(envelope: Mapping[str, Any]) -> int:
    data = envelope.get("data")
    if envelope.get("category") == "reference_rates":
        return len(dig(data, "currencies") or [])
    return len(dig(data, "transactions", "transaction") or [])


def summary_row(outcome: Outcome) -> Dict[str, Optional[Any]]:
    """One file's line in the summary, as plain values."""
    envelope = outcome.result
    if envelope is None:
        assert outcome.error is not None
        return {"file": outcome.path, "format": outcome.error.format, "account": None, "transactions": None,
                "period": None, "validation": None, "error": outcome.error.kind}
    return {
        "file": outcome.path,
        "format": envelope.get("format"),
        "account": dig(envelope, "data", "maskedAccNumber") or None,
        "transactions": _count(envelope),
        "period": _period(envelope.get("data")) or None,
        "validation": dig(envelope, "validation", "overall"),
        "error": None,
    }


def summary_table(outcomes: Iterable[Outcome]) -> Table:
    table = Table(title="kavlo parse", title_justify="left")
    for name in ("file", "format", "account", "transactions", "period", "validation", "error"):
        table.add_column(name, justify="right" if name == "transactions" else "left",
                         overflow="fold", no_wrap=name != "file")
    for outcome in outcomes:
        row = summary_row(outcome)
        status = row["validation"]
        table.add_row(
            row["file"], row["format"] or "", row["account"] or "",
            "" if row["transactions"] is None else str(row["transactions"]), row["period"] or "",
            Text(status or "", style=STATUS_STYLE.get(status or "", "")),
            Text(row["error"] or "", style="bold red"),
        )
    return table


def detection_table(outcomes: Iterable[Outcome]) -> Table:
    table = Table(title="kavlo detect", title_justify="left")
    for name in ("file", "format", "confidence", "reason", "container", "name hint", "other candidates", "error"):
        table.add_column(name, overflow="fold", no_wrap=name not in ("file", "other candidates"))
    for outcome in outcomes:
        found = outcome.result or {}
        others = ", ".join(f"{c.get('format')} ({c.get('strength')})" for c in found.get("candidates") or [])
        table.add_row(outcome.path, found.get("format") or "", found.get("confidence") or "",
                      found.get("reason") or "", found.get("container") or "", found.get("filename_hint") or "",
                      others, Text(outcome.error.kind if outcome.error else "", style="bold red"))
    return table


def formats_table(rows: Sequence[Mapping[str, Any]]) -> Table:
    table = Table(title="kavlo formats", title_justify="left", show_lines=True)
    for name in ("id", "institution", "statement", "file", "password", "where to download"):
        table.add_column(name, overflow="fold", no_wrap=name == "id")
    for row in rows:
        where = Text(str(row.get("download_path", "")))
        where.append("\n" + str(row.get("download_url", "")), style="dim")
        table.add_row(str(row.get("id")), str(row.get("institution")),
                      CATEGORY_NAMES.get(str(row.get("category")), str(row.get("category"))),
                      str(row.get("extension")), "yes" if row.get("password_protected") else "no", where)
    return table
