"""Tools around the kavlo extension: the `kavlo` command line, tables, and reading files.

    from kavlo_tools import read_statement, tables, export
"""
from . import export, tables
from .reading import ErrorRecord, Outcome, read_statement

__all__ = ["ErrorRecord", "Outcome", "export", "read_statement", "tables"]
