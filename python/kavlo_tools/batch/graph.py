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

from ..passwords import PasswordBook, Passwords, as_book
from ..reading import Parse
from ..tables import COLUMNS
from . import frames
from .sources import SourceReader, expand
from .statement import assemble, lost_file, pick, read_file

FILES_PER_PARTITION = 100
READ_PREFIX = "kavlo-read-"


@dataclasses.dataclass(frozen=True)
class Plan:
    """What a batch reads and how; enough to build its graph again."""
    sources: Tuple[str, ...]
    call: Parse
    book: PasswordBook
    reader: SourceReader
    files_per_partition: int
    lost: Mapping[int, str] = dataclasses.field(default_factory=dict)   # file number -> why it was not read
    run: str = dataclasses.field(default_factory=lambda: uuid.uuid4().hex)


@dataclasses.dataclass(frozen=True)
class Batch:
    sources: Tuple[str, ...]                # the files read, in order
    tables: Dict[str, dd.DataFrame]         # every table of the tables module, by name
    files: dd.DataFrame                     # one row per file: what it gave, or why it gave nothing
    plan: Plan

    def file_number(self, key: Any) -> Optional[int]:
        """The file a task key of this batch reads, or None for any other key."""
        prefix = f"{READ_PREFIX}{self.plan.run}-"
        text = str(key)
        return int(text[len(prefix):]) if text.startswith(prefix) and text[len(prefix):].isdigit() else None

    def losing(self, number: int, why: str) -> Batch:
        """The batch again, with that file an error row rather than a task (a file that kills the
        workers reading it must not take the batch down with it)."""
        return build(dataclasses.replace(self.plan, lost={**self.plan.lost, number: why}, run=uuid.uuid4().hex))

    def again(self) -> Batch:
        """The same batch under new task keys, for a run after a failed one."""
        return build(dataclasses.replace(self.plan, run=uuid.uuid4().hex))

    def alone(self, number: int) -> Any:
        """One file's read as a graph of its own: when a worker dies, Dask blames every task it
        held, so only a file that kills workers on its own is to blame."""
        plan = self.plan
        return dask.delayed(read_file)(plan.sources[number], plan.call, plan.book, plan.reader,
                                       dask_key_name=f"kavlo-alone-{uuid.uuid4().hex}-{number}")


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
    return build(Plan(tuple(listed), Parse(schema, stated_format), as_book(passwords),
                      SourceReader(os.getcwd(), dict(storage_options or {})), files_per_partition))


def build(plan: Plan) -> Batch:
    run, size = plan.run, plan.files_per_partition
    parsed = [dask.delayed(lost_file)(source, plan.lost[i], dask_key_name=f"kavlo-lost-{run}-{i}")
              if i in plan.lost else
              dask.delayed(read_file)(source, plan.call, plan.book, plan.reader,
                                      dask_key_name=f"{READ_PREFIX}{run}-{i}")
              for i, source in enumerate(plan.sources)]
    # The files go in as separate arguments: Dask unpacks those cheaply, a list of them slowly.
    runs = [dask.delayed(assemble)(*parsed[i:i + size], dask_key_name=f"kavlo-partition-{run}-{n}")
            for n, i in enumerate(range(0, len(parsed), size))]
    return Batch(plan.sources, {name: _frame(name, runs, run) for name in COLUMNS},
                 _frame(frames.FILES_TABLE, runs, run), plan)


def _frame(table: str, runs: List[Any], run: str) -> dd.DataFrame:
    parts = [dask.delayed(pick)(part, table, dask_key_name=f"kavlo-{table}-{run}-{n}") for n, part in enumerate(runs)]
    return dd.from_delayed(parts, meta=frames.meta(table), prefix=f"kavlo-{table}")
