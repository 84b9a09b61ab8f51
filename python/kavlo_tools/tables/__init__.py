"""Flat tables from parsed statements.

`rows(envelope, file)` turns one envelope (either schema) into rows for each table its
category fills; `COLUMNS` documents every table's columns in order. Rows are dicts keyed by
column name holding str, datetime.date, datetime.datetime (UTC), decimal.Decimal, int, bool or
None; every row has every column of its table.
"""
from __future__ import annotations

from typing import Any, Callable, Dict, List, Mapping, Tuple

from .cash import card_rows, deposit_rows
from .columns import CATEGORY_TABLES, TABLES as COLUMNS, Column
from .equities import equity_rows
from .funds import fund_rows
from .rates import rate_rows

Row = Dict[str, Any]
Tables = Dict[str, List[Row]]

_BUILDERS: Dict[str, Callable[[Mapping[str, Any], str], Tables]] = {
    "bank_account": deposit_rows,
    "credit_card": card_rows,
    "mutual_funds": fund_rows,
    "intl_stocks": equity_rows,
    "reference_rates": rate_rows,
}

__all__ = ["COLUMNS", "Column", "Row", "Tables", "main_table", "rows", "tables_for"]


def tables_for(category: str) -> Tuple[str, ...]:
    """The names of the tables a category fills, its transaction table first."""
    return CATEGORY_TABLES.get(category, ())


def main_table(category: str) -> str:
    """The transaction table of a category (the rate table for rate sheets)."""
    names = tables_for(category)
    if not names:
        raise ValueError(f"no table for category {category!r}")
    return names[0]


def rows(envelope: Mapping[str, Any], file: str) -> Tables:
    """Every table the envelope's category fills, each row complete with every column."""
    category = str(envelope.get("category"))
    build = _BUILDERS.get(category)
    if build is None:
        raise ValueError(f"no table for category {category!r}")
    built = build(envelope, file)
    return {name: [{c.name: row.get(c.name) for c in COLUMNS[name]} for row in built[name]]
            for name in tables_for(category)}
