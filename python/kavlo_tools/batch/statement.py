"""One statement in a worker: read, parse and flatten it into Arrow tables and its row in the
files table. A file never fails its task: whatever goes wrong becomes its error record."""
from __future__ import annotations

import dataclasses
import os
from typing import Any, Dict, Mapping, Optional, Sequence

import pandas as pd
import pyarrow as pa

from .. import tables
from ..passwords import Passwords, as_book
from ..reading import Call, ErrorRecord, Outcome, Parse, PasswordLookup, Reader, read_statement
from ..tables.fields import dig, origin
from . import frames
from .sources import SourceReader


@dataclasses.dataclass(frozen=True)
class Parsed:
    file: Dict[str, Any]            # the file's row in the files table
    tables: Dict[str, pa.Table]     # the rows it gave each table of its category


def read_file(source: str, call: Call, passwords: PasswordLookup, reader: Reader) -> Parsed:
    outcome = read_statement(source, call, reader, passwords)
    built: Dict[str, pa.Table] = {}
    if outcome.result is not None:
        try:
            built = {name: frames.arrow(name, rows) for name, rows in tables.rows(outcome.result, source).items()}
        except Exception as error:  # rows the tables cannot hold fail this file, not the batch
            outcome = Outcome(source, error=ErrorRecord("internal", f"{type(error).__name__}: {error}",
                                                        _text(outcome.result.get("format"))))
            built = {}
    return Parsed(file_row(outcome, built), built)


def lost_file(source: str, why: str) -> Parsed:
    """The row of a file that was not read because reading it killed its workers."""
    return Parsed(file_row(Outcome(source, error=ErrorRecord("internal", why)), {}), {})


def file_row(outcome: Outcome, built: Mapping[str, pa.Table]) -> Dict[str, Any]:
    envelope = outcome.result
    if envelope is None:
        assert outcome.error is not None
        return {"file": outcome.path, "format": outcome.error.format, "error_kind": outcome.error.kind,
                "error_message": outcome.error.message}
    names = tables.tables_for(str(envelope.get("category")))
    counts = [built[name].num_rows if name in built else 0 for name in names]
    return {
        **origin(envelope, outcome.path),
        "category": _text(envelope.get("category")),
        "transactions": counts[0] if counts else None,
        "holdings": counts[1] if len(counts) > 1 else None,
        "validation": _text(dig(envelope, "validation", "overall")),
    }


def assemble(*parsed: Parsed) -> Dict[str, pd.DataFrame]:
    """One partition of every table, the files table included: the rows of a run of files, in
    file order. One task gathers a run's files, so that each file's result moves at most once."""
    parts = {name: frames.frame(name, [p.tables[name] for p in parsed if name in p.tables])
             for name in tables.COLUMNS}
    files = frames.arrow(frames.FILES_TABLE, [p.file for p in parsed])
    parts[frames.FILES_TABLE] = frames.frame(frames.FILES_TABLE, [files])
    return parts


def read_frames(sources: Sequence[str], passwords: Passwords = None, *, schema: str = "kavlo",
                stated_format: Optional[str] = None,
                storage_options: Optional[Mapping[str, Any]] = None) -> Dict[str, pd.DataFrame]:
    """Every table of the files `sources` lists (no folders), read here, one after another: the
    piece another engine's task runs (see the Spark recipe in the README)."""
    reader, book = SourceReader(os.getcwd(), dict(storage_options or {})), as_book(passwords)
    return assemble(*(read_file(source, Parse(schema, stated_format), book, reader) for source in sources))


def pick(parts: Mapping[str, pd.DataFrame], table: str) -> pd.DataFrame:
    return parts[table]


def _text(value: Any) -> Optional[str]:
    return value if isinstance(value, str) else None
