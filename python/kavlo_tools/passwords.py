"""Where passwords come from: one for every file, a map of file name patterns, or a prompt.

A password is never printed, logged or written anywhere by this package.

The map file has one `PATTERN = PASSWORD` per line: PATTERN is a shell-style pattern matched,
without regard to case, against the file's name (or against its path when the pattern holds a
"/"); the password is the rest of the line after the first "=", spaces around it trimmed.
Blank lines and lines starting with "#" are skipped; the first matching pattern wins.
"""
from __future__ import annotations

import dataclasses
import fnmatch
import os
import stat
from typing import List, Optional, Tuple


class PasswordFileError(ValueError):
    pass


@dataclasses.dataclass(frozen=True)
class PasswordBook:
    """The passwords a run knows before it starts; picklable for worker processes."""
    default: Optional[str] = None
    patterns: Tuple[Tuple[str, str], ...] = ()

    def __call__(self, path: str) -> Optional[str]:
        name = os.path.basename(path).lower()
        for pattern, password in self.patterns:
            subject = path.lower() if "/" in pattern else name
            if fnmatch.fnmatchcase(subject, pattern.lower()):
                return password
        return self.default

    def __repr__(self) -> str:   # keeps passwords out of tracebacks and debug output
        return f"PasswordBook(default={'set' if self.default else None}, patterns={len(self.patterns)})"


def parse_map(text: str, source: str) -> Tuple[Tuple[str, str], ...]:
    entries: List[Tuple[str, str]] = []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        pattern, equals, password = line.partition("=")
        if not equals or not pattern.strip():
            raise PasswordFileError(f"{source}, line {number}: expected PATTERN = PASSWORD")
        entries.append((pattern.strip(), password.strip()))
    return tuple(entries)


def read_map(path: str) -> Tuple[Tuple[Tuple[str, str], ...], bool]:
    """The map's entries, and whether other users of the machine can read the file."""
    with open(path, encoding="utf-8") as handle:
        mode = os.fstat(handle.fileno()).st_mode
        entries = parse_map(handle.read(), path)
    return entries, bool(mode & (stat.S_IRGRP | stat.S_IROTH))


def first_line(text: str) -> str:
    """A password file's password: its first line without the line ending."""
    return text.splitlines()[0] if text else ""
