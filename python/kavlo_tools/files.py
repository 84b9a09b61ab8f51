"""The files a command line names: files as given, folders walked for statement files."""
from __future__ import annotations

import os
from typing import Iterable, List

# What a walk picks up; a file named on the command line is read whatever its name.
STATEMENT_EXTENSIONS = frozenset({".xls", ".xlsx", ".xlsb", ".ods", ".csv", ".txt", ".pdf"})


def _walk(folder: str) -> List[str]:
    found = []
    for root, dirs, names in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if not name.startswith(".") and os.path.splitext(name)[1].lower() in STATEMENT_EXTENSIONS:
                found.append(os.path.join(root, name))
    return found


def expand(paths: Iterable[str]) -> List[str]:
    """Every file to read, in command-line order, folders in sorted order, each file once."""
    seen, files = set(), []
    for path in paths:
        for file in _walk(path) if os.path.isdir(path) else [path]:
            key = os.path.realpath(file)
            if key not in seen:
                seen.add(key)
                files.append(file)
    return files
