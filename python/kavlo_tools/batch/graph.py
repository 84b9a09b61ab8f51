"""The batch as Dask DataFrames: one task per file, tables assembled from runs of files.

Task keys carry a random run id and a number, nothing else: a path can name a customer and a
password must never reach a key, a dashboard label or a log. The password lookup travels inside
the tasks' arguments, and its repr hides every password.
"""
from __future__ import annotations

import dataclasses
import os
import uuid
from typing import Any, Dict, List, Mapping, Optional, Sequence, Tuple

import dask
import dask.dataframe as dd

from ..passwords import Passwords, as_book
from ..reading import Parse
from ..tables import COLUMNS
from . import frames
from .sources import SourceReader, expand
from .statement import assemble, pick, read_file

FILES_PER_PARTITION = 100


@dataclasses.dataclass(frozen=True)
class Batch:
    sources: Tuple[str, ...]                # the files read, in order
    tables: Dict[str, dd.DataFrame]         # every table of the tables module, by name
    files: dd.DataFrame                     # one row per file: what it gave, or why it gave nothing


def read_batch(sources: Sequence[str], passwords: Passwords = None, *, schema: str = "kavlo",
               stated_format: Optional[str] = None, storage_options: Optional[Mapping[str, Any]] = None,
               files_per_partition: int = FILES_PER_PARTITION) -> Batch:
    """Lazy tables of every statement under `sources` (paths, folders or fsspec URLs).

    Nothing is read until the frames are computed, on whatever scheduler is current (a
    distributed Client once one is made)."""
    if files_per_partition < 1:
        raise ValueError("files_per_partition must be at least 1")
    listed = expand(sources, storage_options)
    if not listed:
        raise ValueError("no statement files found")
    run = uuid.uuid4().hex
    reader = SourceReader(os.getcwd(), dict(storage_options or {}))
    book, call = as_book(passwords), Parse(schema, stated_format)
    parsed = [dask.delayed(read_file)(source, call, book, reader, dask_key_name=f"kavlo-read-{run}-{i}")
              for i, source in enumerate(listed)]
    # The files go in as separate arguments: Dask unpacks those cheaply, a list of them slowly.
    runs = [dask.delayed(assemble)(*parsed[i:i + files_per_partition], dask_key_name=f"kavlo-partition-{run}-{n}")
            for n, i in enumerate(range(0, len(parsed), files_per_partition))]
    return Batch(tuple(listed), {name: _frame(name, runs, run) for name in COLUMNS},
                 _frame(frames.FILES_TABLE, runs, run))


def _frame(table: str, runs: List[Any], run: str) -> dd.DataFrame:
    parts = [dask.delayed(pick)(part, table, dask_key_name=f"kavlo-{table}-{run}-{n}") for n, part in enumerate(runs)]
    return dd.from_delayed(parts, meta=frames.meta(table), prefix=f"kavlo-{table}")

