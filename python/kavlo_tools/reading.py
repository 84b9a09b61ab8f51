"""Reading one statement file: the step every front end (the command line, batch runs) shares.

`read_statement(path, ...)` returns an Outcome holding the envelope (or the detection) or an
error record; it never raises for a bad file. The bytes come from a reader (the local file
system by default) and a password is asked of a lookup only when a PDF turns out to be locked,
since the library refuses a password for a PDF that has none.
"""
from __future__ import annotations

import dataclasses
import os
import traceback
from typing import Any, Callable, Mapping, Optional, Tuple

import kavlo

# path -> (bytes, modification time in Unix seconds or None)
Reader = Callable[[str], Tuple[bytes, Optional[int]]]
# path -> the password to try, or None
PasswordLookup = Callable[[str], Optional[str]]
# (bytes, password, file name, modification time) -> the library's answer
Call = Callable[[bytes, Optional[str], str, Optional[int]], Mapping[str, Any]]

LOCKED = ("password_required", "incorrect_password")


@dataclasses.dataclass(frozen=True)
class ErrorRecord:
    kind: str       # a KavloParseError kind, "io" for a file that cannot be read, or "internal"
    message: str
    format: Optional[str] = None
    detail: Optional[str] = None    # a traceback, for internal errors only


@dataclasses.dataclass(frozen=True)
class Outcome:
    path: str
    result: Optional[Mapping[str, Any]] = None   # the envelope (parse) or the detection (detect)
    error: Optional[ErrorRecord] = None

    @property
    def ok(self) -> bool:
        return self.error is None

    @property
    def locked(self) -> bool:
        return self.error is not None and self.error.kind in LOCKED


@dataclasses.dataclass(frozen=True)
class Parse:
    """kavlo.parse with the run's options; picklable, so worker processes can run it."""
    schema: Optional[str] = None
    stated_format: Optional[str] = None

    def __call__(self, data: bytes, password: Optional[str], name: str, mtime: Optional[int]) -> Mapping[str, Any]:
        return kavlo.parse(data, password, name, mtime, self.stated_format, self.schema)


@dataclasses.dataclass(frozen=True)
class Detect:
    def __call__(self, data: bytes, password: Optional[str], name: str, mtime: Optional[int]) -> Mapping[str, Any]:
        return kavlo.detect(data, password, name, mtime)


def local_file(path: str) -> Tuple[bytes, Optional[int]]:
    with open(path, "rb") as handle:
        stat = os.fstat(handle.fileno())
        return handle.read(), int(stat.st_mtime)


def no_password(path: str) -> Optional[str]:
    return None


def read_statement(path: str, call: Call = Parse(), reader: Reader = local_file,
                   password_for: PasswordLookup = no_password) -> Outcome:
    """Parse (or detect) one file. The library sees the file's base name, for its hints."""
    try:
        content, mtime = reader(path)
    except OSError as error:
        return Outcome(path, error=ErrorRecord("io", f"I/O Error: {error.strerror or error}"))
    name = os.path.basename(path)
    outcome = _attempt(path, call, content, None, name, mtime)
    if outcome.error is not None and outcome.error.kind == "password_required":
        password = password_for(path)
        if password is not None:
            outcome = _attempt(path, call, content, password, name, mtime)
    return outcome


def _attempt(path: str, call: Call, data: bytes, password: Optional[str], name: str,
             mtime: Optional[int]) -> Outcome:
    try:
        return Outcome(path, result=call(data, password, name, mtime))
    except kavlo.KavloParseError as error:
        return Outcome(path, error=ErrorRecord(error.kind, str(error), error.format))
    except Exception as error:  # a fault of the library itself: report it, keep the batch going
        return Outcome(path, error=ErrorRecord("internal", f"{type(error).__name__}: {error}",
                                               detail=traceback.format_exc()))
