"""Where a batch's statements are: local files and folders, or URLs that fsspec opens (object
stores alike). The client lists them; each worker reads its own file's bytes."""
from __future__ import annotations

import dataclasses
import datetime as dt
import os
from typing import Any, Dict, Iterable, List, Mapping, Optional, Tuple

import fsspec

from .. import files
from ..reading import local_file

GLOB_CHARACTERS = frozenset("*?[")


def is_url(source: str) -> bool:
    return "://" in source


def expand(sources: Iterable[str], storage_options: Optional[Mapping[str, Any]] = None) -> List[str]:
    """Every file to read, in the order given, each once. Local paths are listed as `kavlo parse`
    lists them; a URL naming a folder is walked the same way, a URL with a glob is expanded."""
    seen, found = set(), []
    for source in sources:
        listed = _list_url(source, storage_options or {}) if is_url(source) else files.expand([source])
        for item in listed:
            key = item if is_url(item) else os.path.realpath(item)
            if key not in seen:
                seen.add(key)
                found.append(item)
    return found


def _list_url(url: str, options: Mapping[str, Any]) -> List[str]:
    fs, root = fsspec.core.url_to_fs(url, **options)
    if any(c in GLOB_CHARACTERS for c in root):
        return [str(fs.unstrip_protocol(p)) for p in sorted(fs.glob(root)) if fs.isfile(p)]
    if not fs.isdir(root):
        return [url]
    root = root.rstrip("/")
    return [str(fs.unstrip_protocol(p)) for p in sorted(fs.find(root)) if _statement(p[len(root):])]


def _statement(relative: str) -> bool:
    """Whether a walk picks the file up: the same rule as for local folders."""
    parts = [p for p in relative.split("/") if p]
    return (bool(parts) and not any(p.startswith(".") for p in parts)
            and os.path.splitext(parts[-1])[1].lower() in files.STATEMENT_EXTENSIONS)


@dataclasses.dataclass(frozen=True)
class SourceReader:
    """Reads one listed file in a worker: a local path against the client's working folder (the
    workers share its file system), a URL through fsspec. Picklable; its repr leaves out the
    storage options, which may hold credentials."""
    folder: str
    storage_options: Mapping[str, Any] = dataclasses.field(default_factory=dict)

    def __call__(self, source: str) -> Tuple[bytes, Optional[int]]:
        if not is_url(source):
            return local_file(os.path.join(self.folder, source))
        try:
            fs, path = fsspec.core.url_to_fs(source, **self.storage_options)
            info = fs.info(path)
            return fs.cat_file(path), modified(info)
        except OSError:
            raise
        except Exception as error:   # a store's own errors (access, protocol) are I/O errors to a batch
            raise OSError(f"{type(error).__name__}: {error}") from error

    def __repr__(self) -> str:
        return f"SourceReader(folder={self.folder!r}, storage_options={sorted(self.storage_options)})"


MODIFIED_KEYS = ("mtime", "LastModified", "last_modified", "updated", "modified")


def modified(info: Dict[str, Any]) -> Optional[int]:
    """A file's modification time in Unix seconds, from whichever key its store reports it under."""
    for key in MODIFIED_KEYS:
        value = info.get(key)
        if isinstance(value, str):
            try:
                value = dt.datetime.fromisoformat(value.replace("Z", "+00:00"))
            except ValueError:
                continue
        if isinstance(value, dt.datetime):
            moment = value if value.tzinfo else value.replace(tzinfo=dt.timezone.utc)
            return int(moment.timestamp())
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            return int(value)
    return None
