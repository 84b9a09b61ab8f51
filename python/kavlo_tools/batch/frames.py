"""The batch tables' fixed Arrow schemas, and pandas frames that keep them.

Every partition of a Dask DataFrame must carry the same types, so a column's type follows from
its kind alone, never from the values of one partition: a decimal column is decimal(38, 18),
room for twenty digits before the point and eighteen after. The library's figures have at most
fifteen significant digits, so every figure a statement prints fits exactly; one that does not
fails its file rather than being rounded.
"""
from __future__ import annotations

import datetime as dt
from typing import Any, Dict, Mapping, Sequence, Tuple

import pandas as pd
import pyarrow as pa

from ..tables import COLUMNS, Column

DECIMAL = pa.decimal128(38, 18)
KIND_TYPES: Dict[str, pa.DataType] = {
    "text": pa.string(),
    "date": pa.date32(),
    "timestamp": pa.timestamp("s", tz="UTC"),
    "decimal": DECIMAL,
    "integer": pa.int64(),
    "boolean": pa.bool_(),
}

FILES_TABLE = "files"
FILE_COLUMNS: Tuple[Column, ...] = (
    Column("file", "text", "the statement file, as listed"),
    Column("format", "text", "the format read; for a file that failed, the format its name suggests"),
    Column("category", "text", "bank_account, credit_card, mutual_funds, intl_stocks or reference_rates"),
    Column("account", "text", "the account number as the statement masks it"),
    Column("transactions", "integer",
           "rows the file gave its transaction table (transactions, mf_transactions, equity_transactions or rates)"),
    Column("holdings", "integer", "rows the file gave its holdings table (mf_holdings or equity_holdings)"),
    Column("validation", "text", "passed, warning or failed"),
    Column("error_kind", "text", "why the file gave no rows: a KavloParseError kind, io or internal"),
    Column("error_message", "text", "what went wrong, in words"),
)


class UnrepresentableError(ValueError):
    """A value that the table's fixed column type cannot hold exactly."""


def columns(table: str) -> Tuple[Column, ...]:
    return FILE_COLUMNS if table == FILES_TABLE else COLUMNS[table]


def schema(table: str) -> pa.Schema:
    return pa.schema([pa.field(c.name, KIND_TYPES[c.kind], metadata={"doc": c.doc}) for c in columns(table)])


def arrow(table: str, rows: Sequence[Mapping[str, Any]]) -> pa.Table:
    """Rows of one table as Arrow, in the table's fixed schema."""
    arrays = []
    for field in schema(table):
        values = [row.get(field.name) for row in rows]
        if pa.types.is_timestamp(field.type):
            values = [v.astimezone(dt.timezone.utc).replace(tzinfo=None) if v is not None else None for v in values]
        try:
            arrays.append(pa.array(values, type=field.type))
        except (pa.ArrowInvalid, pa.ArrowTypeError, OverflowError) as error:
            raise UnrepresentableError(f"{table}.{field.name}: a value does not fit {field.type} exactly "
                                       f"({error})") from error
    return pa.Table.from_arrays(arrays, schema=schema(table))


def frame(table: str, parts: Sequence[pa.Table]) -> pd.DataFrame:
    """One pandas frame of Arrow pieces of a table; the empty frame when there are none. Each
    column is one contiguous array: engines that take pandas frames over Arrow (Spark's
    mapInPandas) refuse columns of several chunks."""
    joined = pa.concat_tables(parts).combine_chunks() if parts else schema(table).empty_table()
    return joined.to_pandas(types_mapper=pd.ArrowDtype)


def meta(table: str) -> pd.DataFrame:
    """The empty frame that describes a table to Dask."""
    return frame(table, [])
