"""Many statements on a Dask cluster: one task per file, tables as Dask DataFrames, a Parquet
dataset out. Needs the `dask` extra (dask, distributed, fsspec, pandas, pyarrow).

    from kavlo_tools.batch import read_batch, write_parquet

    batch = read_batch(["s3://statements/2024/"], {"*_CAS_*.pdf": "ABCDE1234F"})
    batch.tables["transactions"]        # a Dask DataFrame, columns as kavlo_tools.tables documents
    batch.files                         # one row per file: format, counts, validation, error
    files = write_parquet(batch, "s3://ledger/2024/")
"""
from ..passwords import Passwords
from .dataset import write_parquet
from .frames import FILE_COLUMNS
from .graph import Batch, read_batch
from .statement import read_frames

__all__ = ["Batch", "FILE_COLUMNS", "Passwords", "read_batch", "read_frames", "write_parquet"]
