"""Tools around the kavlo extension: the `kavlo` command line, tables, and reading files;
kavlo_tools.batch reads many files on a Dask cluster (the `dask` extra).

    from kavlo_tools import read_statement, tables, export
"""
from . import export, tables
from .reading import ErrorRecord, Outcome, read_statement

__all__ = ["ErrorRecord", "Outcome", "export", "read_statement", "tables"]
