"""Type stubs for the kavlo extension module."""
from typing import Any, Dict, List, Optional

class KavloParseError(Exception):
    """Raised when a statement cannot be read or identified."""

    kind: str
    format: Optional[str]

def parse(
    bytes: bytes,
    password: Optional[str] = None,
    filename: Optional[str] = None,
    modified_timestamp: Optional[int] = None,
    # The fifth parameter is named `as`, a reserved word: pass it positionally or as **{"as": ...}.
    __as: Optional[str] = None,
    schema: Optional[str] = None,
) -> Dict[str, Any]:
    """Parses a statement, working out what it is."""

def detect(
    bytes: bytes,
    password: Optional[str] = None,
    filename: Optional[str] = None,
    modified_timestamp: Optional[int] = None,
) -> Dict[str, Any]:
    """Reports what a file is without parsing it."""

def formats() -> List[Dict[str, Any]]:
    """Every format this build knows, with whether it is compiled in."""

def version() -> str: ...
