"""Type stubs for the kavlo extension module.

The TypedDicts below describe what parse(), detect() and formats() return. They exist for type
checkers only (the module itself has just its five attributes): import them under
`typing.TYPE_CHECKING`.
"""
from typing import Any, Dict, List, Literal, Optional, TypedDict

Schema = Literal["kavlo", "rebit"]
Category = Literal["bank_account", "credit_card", "mutual_funds", "intl_stocks", "reference_rates"]
Container = Literal["ole2", "zip", "pdf", "text", "unknown"]
Status = Literal["passed", "warning", "failed"]

class FileInfo(TypedDict):
    name: Optional[str]
    size: int
    modified_timestamp: Optional[int]

class Candidate(TypedDict):
    format: str
    reason: str
    strength: Literal["weak", "strong"]

class Detection(TypedDict):
    """How the format was chosen."""

    format: str
    confidence: Literal["stated", "strong", "weak"]
    reason: str
    candidates: List[Candidate]
    container: Container
    file: FileInfo
    filename_hint: Optional[str]

class FailedRow(TypedDict):
    """A transaction whose printed balance differs from the running balance (decimal text)."""

    narration: str
    row_index: int
    expected_balance: str
    actual_balance: str
    delta: str

class RowLevel(TypedDict):
    checked_rows: int
    failed_rows: List[FailedRow]
    passed: bool

class _SummaryCheckBase(TypedDict):
    name: str
    passed: bool
    source: Literal["declared", "derived"]
    computed: float

class SummaryCheck(_SummaryCheckBase, total=False):
    """A printed or derived total against the figure computed from the transactions."""

    declared: float
    delta: float
    note: str

class CheckGroup(TypedDict):
    checks: List[SummaryCheck]
    passed: bool

class SummaryLevel(TypedDict):
    declared: CheckGroup
    derived: CheckGroup
    passed: bool

class Validation(TypedDict):
    """failed: a printed total disagrees; warning: a running balance or a derived total does."""

    overall: Status
    row_level: RowLevel
    summary_level: SummaryLevel

class Envelope(TypedDict):
    """What parse() returns. `data` is the account (or rate sheet) in the chosen schema."""

    schema: Schema
    format: str
    category: Category
    institution: str
    detection: Detection
    validation: Validation
    data: Dict[str, Any]

class FormatInfo(TypedDict):
    id: str
    category: Category
    institution: str
    extension: str
    password_protected: bool
    download_url: str
    download_path: str
    containers: List[Container]
    enabled: bool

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
) -> Envelope:
    """Parses a statement, working out what it is."""

def detect(
    bytes: bytes,
    password: Optional[str] = None,
    filename: Optional[str] = None,
    modified_timestamp: Optional[int] = None,
) -> Detection:
    """Reports what a file is without parsing it."""

def formats() -> List[FormatInfo]:
    """Every format this build knows, with whether it is compiled in."""

def version() -> str: ...
