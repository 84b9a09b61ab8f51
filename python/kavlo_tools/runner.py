"""Reading many files at once: worker processes, a progress bar, then passwords at a prompt.

Workers never prompt. A locked PDF that none of the run's passwords opens comes back as an
error; on a terminal the main process then asks for its password (and tries the passwords
typed earlier in the run first, since one password often opens a whole series of statements).
"""
from __future__ import annotations

import concurrent.futures
import contextlib
import getpass
import multiprocessing
import os
from typing import Callable, Dict, List, Optional, Sequence

from rich.console import Console
from rich.progress import BarColumn, MofNCompleteColumn, Progress, TextColumn, TimeElapsedColumn

from .reading import Call, Outcome, PasswordLookup, read_statement

PROMPT_TRIES = 3


def default_jobs() -> int:
    return os.cpu_count() or 1


def _progress(console: Console) -> Progress:
    return Progress(TextColumn("[progress.description]{task.description}"), BarColumn(), MofNCompleteColumn(),
                    TimeElapsedColumn(), console=console, transient=True)


def run_all(files: Sequence[str], call: Call, passwords: PasswordLookup, jobs: int,
            console: Optional[Console]) -> List[Outcome]:
    """Outcomes in the order of `files`; a progress bar on `console` when one is given."""
    outcomes: Dict[int, Outcome] = {}
    progress = _progress(console) if console is not None and len(files) > 1 else None
    task = progress.add_task("reading", total=len(files)) if progress else None
    with progress if progress is not None else contextlib.nullcontext():
        if jobs <= 1 or len(files) <= 1:
            for index, path in enumerate(files):
                outcomes[index] = read_statement(path, call, password_for=passwords)
                if progress is not None and task is not None:
                    progress.advance(task)
        else:
            # Spawned, not forked: the parent has threads (the progress bar's) by now.
            context = multiprocessing.get_context("spawn")
            with concurrent.futures.ProcessPoolExecutor(min(jobs, len(files)), mp_context=context) as pool:
                futures = {pool.submit(read_statement, path, call, password_for=passwords): index
                           for index, path in enumerate(files)}
                for future in concurrent.futures.as_completed(futures):
                    outcomes[futures[future]] = future.result()
                    if progress is not None and task is not None:
                        progress.advance(task)
    return [outcomes[i] for i in range(len(files))]


class Prompter:
    """Asks for the passwords of locked files, without echo, remembering what opened a file."""

    def __init__(self, ask: Callable[[str], str] = getpass.getpass) -> None:
        self.ask = ask
        self.known: List[str] = []

    def unlock(self, outcome: Outcome, call: Call) -> Outcome:
        for password in list(self.known):
            retry = read_statement(outcome.path, call, password_for=_always(password))
            if not retry.locked:
                return retry
        for _ in range(PROMPT_TRIES):
            try:
                password = self.ask(f"Password for {os.path.basename(outcome.path)}: ")
            except EOFError:
                return outcome
            if not password:
                return outcome
            retry = read_statement(outcome.path, call, password_for=_always(password))
            if not retry.locked:
                self.known.append(password)
                return retry
            outcome = retry
        return outcome


def _always(password: str) -> PasswordLookup:
    return lambda _path: password
