"""Where parsed statements go: envelopes as JSON or JSON Lines, or their tables as CSV or
Parquet, on standard output or into a folder.

In a folder: json writes NAME.json per statement, jsonl writes statements.jsonl, csv and
parquet write one file per table (TABLE.csv, TABLE.parquet) holding the rows of every
statement. On standard output csv writes the transaction table; parquet needs a folder.
"""
from __future__ import annotations

import json
import os
from typing import IO, Any, Dict, List, Mapping, Sequence

from . import tables
from .export import write_csv, write_parquet

FORMS = ("json", "jsonl", "csv", "parquet")


class OutputError(Exception):
    pass


def _json(envelope: Any, pretty: bool) -> str:
    return json.dumps(envelope, ensure_ascii=False, indent=2 if pretty else None,
                      separators=None if pretty else (",", ":"))


def _unique_names(paths: Sequence[str], suffix: str) -> List[str]:
    """File names for outputs: the input's name, numbered when two inputs share one."""
    taken: Dict[str, int] = {}
    names = []
    for path in paths:
        base = os.path.basename(path) or "statement"
        count = taken.get(base, 0) + 1
        taken[base] = count
        names.append(f"{base}{suffix}" if count == 1 else f"{base}-{count}{suffix}")
    return names


def _table_rows(envelopes: Sequence[Mapping[str, Any]], paths: Sequence[str]) -> Dict[str, List[Dict[str, Any]]]:
    collected: Dict[str, List[Dict[str, Any]]] = {}
    for envelope, path in zip(envelopes, paths):
        for name, rows in tables.rows(envelope, path).items():
            collected.setdefault(name, []).extend(rows)
    return collected


def write_stream(form: str, envelopes: Sequence[Mapping[str, Any]], paths: Sequence[str], stream: IO[str],
                 pretty: bool) -> None:
    """Standard output: one envelope as itself, several as a JSON array; or the main table."""
    if form == "json":
        body = envelopes[0] if len(envelopes) == 1 else list(envelopes)
        stream.write(_json(body, pretty) + "\n")
    elif form == "jsonl":
        for envelope in envelopes:
            stream.write(_json(envelope, False) + "\n")
    elif form == "csv":
        mains = sorted({tables.main_table(e.get("category", "")) for e in envelopes})
        if len(mains) > 1:
            raise OutputError(f"these statements give different tables ({', '.join(mains)}): "
                              "write them to a folder with --out DIR")
        if mains:
            rows = _table_rows(envelopes, paths)[mains[0]]
            write_csv(stream, mains[0], rows)
    else:
        raise OutputError(f"{form} output needs a folder: add --out DIR")


def write_folder(form: str, envelopes: Sequence[Mapping[str, Any]], paths: Sequence[str], folder: str) -> List[str]:
    """Writes into `folder` (made if missing); returns the files written."""
    os.makedirs(folder, exist_ok=True)
    written = []
    if form == "json":
        for envelope, name in zip(envelopes, _unique_names(paths, ".json")):
            written.append(_write_text(os.path.join(folder, name), _json(envelope, True) + "\n"))
    elif form == "jsonl":
        body = "".join(_json(envelope, False) + "\n" for envelope in envelopes)
        written.append(_write_text(os.path.join(folder, "statements.jsonl"), body))
    else:
        for name, rows in sorted(_table_rows(envelopes, paths).items()):
            target = os.path.join(folder, f"{name}.{form}")
            if form == "csv":
                with open(target, "w", encoding="utf-8", newline="") as handle:
                    write_csv(handle, name, rows)
            else:
                write_parquet(target, name, rows)
            written.append(target)
    return written


def _write_text(path: str, body: str) -> str:
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(body)
    return path
