"""Tables out: CSV with the standard library; Arrow, Parquet, pandas and polars when installed.

CSV keeps every figure as the decimal the statement printed. Arrow keeps it exact too, as a
decimal column whose scale is the most decimal places the column holds; pandas and polars
are built from that Arrow table.
"""
from __future__ import annotations

import csv
import datetime as dt
import decimal
from typing import IO, Any, Iterable, List, Sequence

from .tables import COLUMNS, Row
from .values import decimal_text, utc_text


def _csv_cell(kind: str, value: Any) -> str:
    if value is None:
        return ""
    if kind == "decimal":
        return decimal_text(value)
    if kind == "timestamp":
        return utc_text(value)
    if kind == "date":
        return str(value.isoformat())
    if kind == "boolean":
        return "true" if value else "false"
    return str(value)


def write_csv(stream: IO[str], table: str, rows: Iterable[Row], header: bool = True) -> None:
    """Rows of one table as CSV, in its documented column order."""
    columns = COLUMNS[table]
    writer = csv.writer(stream, lineterminator="\n")
    if header:
        writer.writerow([c.name for c in columns])
    for row in rows:
        writer.writerow([_csv_cell(c.kind, row.get(c.name)) for c in columns])


def _need(module: str, extra: str = "tables") -> Any:
    try:
        return __import__(module)
    except ImportError as error:
        raise RuntimeError(f"{module} is not installed: pip install 'kavlo[{extra}]'") from error


def _decimal_type(pa: Any, values: Sequence[Any]) -> Any:
    """The narrowest Arrow decimal that holds every value exactly (text if none can)."""
    finite = [(len(t.digits), t.exponent) for t in
              (v.as_tuple() for v in values if isinstance(v, decimal.Decimal) and v.is_finite())
              if isinstance(t.exponent, int)]
    scale = max([2] + [-exponent for _, exponent in finite])
    whole_digits = max([1] + [digits + exponent for digits, exponent in finite])
    if len(finite) < sum(v is not None for v in values):
        return pa.string()
    if whole_digits + scale <= 38:
        return pa.decimal128(38, scale)
    if whole_digits + scale <= 76:
        return pa.decimal256(76, scale)
    return pa.string()


def _arrow_type(pa: Any, kind: str, values: Sequence[Any]) -> Any:
    simple = {
        "text": pa.string(),
        "date": pa.date32(),
        "timestamp": pa.timestamp("s", tz="UTC"),
        "integer": pa.int64(),
        "boolean": pa.bool_(),
    }
    return simple[kind] if kind in simple else _decimal_type(pa, values)


def to_arrow(table: str, rows: Sequence[Row]) -> Any:
    """A pyarrow.Table of one table's rows, columns typed by kind."""
    pa = _need("pyarrow")
    arrays, fields = [], []
    for column in COLUMNS[table]:
        values = [row.get(column.name) for row in rows]
        if column.kind == "timestamp":
            values = [v.astimezone(dt.timezone.utc).replace(tzinfo=None) if v else None for v in values]
        kind = _arrow_type(pa, column.kind, values)
        if pa.types.is_string(kind) and column.kind == "decimal":
            values = [decimal_text(v) if v is not None else None for v in values]
        arrays.append(pa.array(values, type=kind))
        fields.append(pa.field(column.name, kind, metadata={"doc": column.doc}))
    return pa.Table.from_arrays(arrays, schema=pa.schema(fields))


def write_parquet(path: str, table: str, rows: Sequence[Row]) -> None:
    _need("pyarrow")
    import pyarrow.parquet as pq

    pq.write_table(to_arrow(table, rows), path)


def to_pandas(table: str, rows: Sequence[Row]) -> Any:
    """A pandas DataFrame whose columns keep Arrow's types (decimals stay exact)."""
    pd = _need("pandas")
    return to_arrow(table, rows).to_pandas(types_mapper=pd.ArrowDtype)


def to_polars(table: str, rows: Sequence[Row]) -> Any:
    pl = _need("polars")
    return pl.from_arrow(to_arrow(table, rows))


__all__: List[str] = ["to_arrow", "to_pandas", "to_polars", "write_csv", "write_parquet"]
