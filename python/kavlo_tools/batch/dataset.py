"""A batch as a Parquet dataset: FOLDER/TABLE/format=ID/part.N.parquet for every table of rows,
FOLDER/files/part.N.parquet for the files table (not partitioned: a file that failed may have no
format). A table no statement gave rows to still gets one empty file in its schema, so that a
reader of FOLDER/TABLE finds its columns rather than nothing."""
from __future__ import annotations

from typing import Any, Callable, Dict, List, Mapping, Optional, Sequence

import dask
import fsspec
import pandas as pd
import pyarrow as pa
import pyarrow.parquet as pq
from distributed import KilledWorker

from . import frames
from .graph import Batch

PARTITION_COLUMN = "format"
# Runs started again after workers died, before the batch gives up: workers that keep dying with
# no file to blame are the cluster's trouble, not a statement's.
MAX_RESTARTS = 20
EMPTY_FILE = "part.0.parquet"

Compute = Callable[..., Sequence[Any]]


def write_parquet(batch: Batch, folder: str, storage_options: Optional[Mapping[str, Any]] = None,
                  overwrite: bool = False, compute: Compute = dask.compute) -> pd.DataFrame:
    """Writes every table under `folder` and returns the files table. `compute` runs the lazy
    writes together (so that each file is read once); the default is the current scheduler.

    A file whose reading kills every worker Dask lets try it (a crash, or memory beyond the
    worker's limit) becomes an error row, and the run starts again without reading it."""
    options, restarts = dict(storage_options or {}), 0
    while True:
        try:
            return _write(batch, folder, options, overwrite, compute)
        except KilledWorker as error:
            if restarts == MAX_RESTARTS:
                raise
            number = batch.file_number(error.task)
            # A death no file's read is named for (a task that waited on the dying worker) is run
            # again: the next death names its file, or the cluster's trouble ends the batch.
            batch = batch.again() if number is None else _without_killer(batch, number, compute)
            overwrite, restarts = True, restarts + 1


def _without_killer(batch: Batch, number: int, compute: Compute) -> Batch:
    """The batch to run next after file `number` was blamed for its workers' deaths."""
    try:
        compute(batch.alone(number))
    except KilledWorker as error:
        return batch.losing(number, f"the workers reading this file died ({error.allowed_failures + 1} "
                                    "tries): it crashed them or needed more memory than they have")
    return batch.again()      # it was only beside the file that killed them


def _write(batch: Batch, folder: str, options: Mapping[str, Any], overwrite: bool, compute: Compute) -> pd.DataFrame:
    writes = [frame.to_parquet(_join(folder, name), partition_on=[PARTITION_COLUMN], write_index=False,
                               overwrite=overwrite, storage_options=options, compute=False)
              for name, frame in batch.tables.items()]
    writes.append(batch.files.to_parquet(_join(folder, frames.FILES_TABLE), write_index=False, overwrite=overwrite,
                                         storage_options=options, compute=False))
    *_, files = compute(*writes, batch.files)
    for name in batch.tables:
        _fill_if_empty(_join(folder, name), name, options)
    return files


def occupied(folder: str, storage_options: Optional[Mapping[str, Any]] = None) -> bool:
    """Whether `folder` already holds something a new dataset could mix with."""
    fs, root = fsspec.core.url_to_fs(folder, **dict(storage_options or {}))
    return bool(fs.exists(root) and (not fs.isdir(root) or fs.ls(root)))


def records(files: pd.DataFrame) -> List[Dict[str, Any]]:
    """The files table as plain Python rows (None, not pandas' missing values)."""
    rows: List[Dict[str, Any]] = pa.Table.from_pandas(files, preserve_index=False).to_pylist()
    return rows


def _fill_if_empty(path: str, table: str, options: Mapping[str, Any]) -> None:
    fs, root = fsspec.core.url_to_fs(path, **options)
    if fs.exists(root) and any(p.endswith(".parquet") for p in fs.find(root)):
        return
    fs.makedirs(root, exist_ok=True)
    with fs.open(_join(root, EMPTY_FILE), "wb") as handle:
        pq.write_table(frames.schema(table).empty_table(), handle)


def _join(folder: str, name: str) -> str:
    return folder.rstrip("/") + "/" + name
