"""The `kavlo` command: parse, detect and formats."""
from __future__ import annotations

import json
import os
import sys
from typing import Any, Callable, List, Optional, Sequence, Tuple, TypeVar

import click
from rich.console import Console

import kavlo

from . import output
from .files import expand
from .passwords import PasswordBook, PasswordFileError, first_line, read_map
from .reading import Call, Detect, Outcome, Parse
from .runner import Prompter, default_jobs, run_all
from .summary import detection_table, formats_table, summary_table

Command = TypeVar("Command", bound=Callable[..., Any])

EXIT_OK, EXIT_INVALID, EXIT_UNREADABLE = 0, 1, 2
LOG_WIDTH = 160

FORMAT_IDS = [row["id"] for row in kavlo.formats()]


def _password_options(command: Command) -> Command:
    options = [
        click.option("--password-env", metavar="VAR", help="Read the password from environment variable VAR."),
        click.option("--password-file", type=click.File("r", encoding="utf-8"), metavar="FILE",
                     help="Read the password from the first line of FILE ('-' for standard input)."),
        click.option("--passwords", "password_map", type=click.Path(dir_okay=False), metavar="FILE",
                     help="A file of 'PATTERN = PASSWORD' lines: the password for files whose name matches."),
        click.option("--password", help="The password itself. Other users of the machine can see it in the "
                                        "process list: prefer the options above, or the prompt."),
    ]
    for option in reversed(options):
        command = option(command)
    return command


def _book(password: Optional[str], password_env: Optional[str], password_file: Any,
          password_map: Optional[str], err: Console) -> PasswordBook:
    given = [o for o, v in (("--password", password), ("--password-env", password_env),
                            ("--password-file", password_file)) if v is not None]
    if len(given) > 1:
        raise click.UsageError(f"give one of {', '.join(given)}")
    default = password
    if password_env is not None:
        if password_env not in os.environ:
            raise click.UsageError(f"environment variable {password_env} is not set")
        default = os.environ[password_env]
    if password_file is not None:
        default = first_line(password_file.read())
    patterns: Tuple[Tuple[str, str], ...] = ()
    if password_map is not None:
        try:
            patterns, shared = read_map(password_map)
        except (OSError, PasswordFileError) as error:
            raise click.UsageError(f"--passwords: {error}")
        if shared:
            err.print(f"[yellow]kavlo: warning: {password_map} can be read by other users of this machine "
                      f"(chmod 600 {password_map})[/yellow]", highlight=False)
    return PasswordBook(default, patterns)


def _console(stderr: bool = True) -> Console:
    console = Console(stderr=stderr, highlight=False, soft_wrap=False)
    if not console.is_terminal and "COLUMNS" not in os.environ:
        # Logs and pipes have no width to fit; 80 columns would fold every path.
        console.width = LOG_WIDTH
    return console


def _read(paths: Sequence[str], call: Call, book: PasswordBook, jobs: int, quiet: bool) -> List[Outcome]:
    files = expand(paths)
    if not files:
        raise click.UsageError("no statement files found")
    err = _console()
    show_progress = err.is_terminal and not quiet
    outcomes = run_all(files, call, book, jobs, err if show_progress else None)
    if sys.stdin.isatty():
        prompter = Prompter()
        outcomes = [prompter.unlock(o, call) if o.locked else o for o in outcomes]
    return outcomes


def _report_errors(outcomes: Sequence[Outcome], debug: bool) -> None:
    for outcome in outcomes:
        if outcome.error is not None:
            click.echo(f"kavlo: {outcome.path}: {outcome.error.kind}: {outcome.error.message}", err=True)
            if debug and outcome.error.detail:
                click.echo(outcome.error.detail, err=True)


def _status(outcomes: Sequence[Outcome]) -> int:
    if any(not o.ok for o in outcomes):
        return EXIT_UNREADABLE
    if any((o.result or {}).get("validation", {}).get("overall") == "failed" for o in outcomes):
        return EXIT_INVALID
    return EXIT_OK


@click.group(context_settings={"help_option_names": ["-h", "--help"]})
@click.version_option(kavlo.version(), prog_name="kavlo")
@click.option("--debug", is_flag=True, help="Show tracebacks of internal errors.")
@click.pass_context
def main(context: click.Context, debug: bool) -> None:
    """Read bank, card, mutual fund and broker statements into JSON or tables."""
    context.obj = {"debug": debug}


@main.command()
@click.argument("paths", nargs=-1, required=True, type=click.Path(), metavar="FILE...")
@click.option("--as", "stated", type=click.Choice(FORMAT_IDS), help="Read every file as this format.")
@click.option("--schema", type=click.Choice(["kavlo", "rebit"]), default="kavlo", show_default=True,
              help="kavlo: everything, dates as Unix seconds; rebit: the ReBIT shapes, dates as text.")
@click.option("--output", "-o", "form", type=click.Choice(output.FORMS), default="json", show_default=True,
              help="Envelopes as json or jsonl, or their tables as csv or parquet.")
@click.option("--out", "folder", type=click.Path(file_okay=False), help="Write into this folder, not to stdout.")
@click.option("-j", "--jobs", type=click.IntRange(min=1), default=default_jobs, show_default="the cores",
              help="Worker processes.")
@click.option("-q", "--quiet", is_flag=True, help="No progress bar and no summary table.")
@_password_options
@click.pass_context
def parse(context: click.Context, paths: Sequence[str], stated: Optional[str], schema: str, form: str,
          folder: Optional[str], jobs: int, quiet: bool, password: Optional[str], password_env: Optional[str],
          password_file: Any, password_map: Optional[str]) -> None:
    """Parse statements: FILE may be a folder, which is walked for statement files.

    Exit status: 0 when every file parsed and validated, 1 when a statement's printed totals
    disagree with its transactions, 2 when a file could not be read."""
    err = _console()
    book = _book(password, password_env, password_file, password_map, err)
    if form == "parquet" and folder is None:
        raise click.UsageError("parquet output needs a folder: add --out DIR")
    outcomes = _read(paths, Parse(schema, stated), book, jobs, quiet)
    parsed = [o for o in outcomes if o.result is not None]
    envelopes = [o.result for o in parsed if o.result is not None]
    names = [o.path for o in parsed]
    try:
        if folder is not None:
            output.write_folder(form, envelopes, names, folder)
        elif envelopes:
            output.write_stream(form, envelopes, names, sys.stdout, pretty=sys.stdout.isatty())
    except output.OutputError as error:
        raise click.UsageError(str(error))
    _report_errors(outcomes, context.obj["debug"])
    if not quiet:
        err.print(summary_table(outcomes))
    context.exit(_status(outcomes))


@main.command()
@click.argument("paths", nargs=-1, required=True, type=click.Path(), metavar="FILE...")
@click.option("--json", "as_json", is_flag=True, help="Print the detections as JSON.")
@_password_options
@click.pass_context
def detect(context: click.Context, paths: Sequence[str], as_json: bool, password: Optional[str],
           password_env: Optional[str], password_file: Any, password_map: Optional[str]) -> None:
    """Say which format each file is, with the other candidates, without parsing it."""
    book = _book(password, password_env, password_file, password_map, _console())
    outcomes = _read(paths, Detect(), book, 1, quiet=True)
    if as_json:
        body = [{"file": o.path, "detection": o.result,
                 "error": None if o.error is None else {"kind": o.error.kind, "message": o.error.message}}
                for o in outcomes]
        click.echo(json.dumps(body, ensure_ascii=False, indent=2))
    else:
        _console(stderr=False).print(detection_table(outcomes))
    _report_errors(outcomes, context.obj["debug"])
    context.exit(EXIT_UNREADABLE if any(not o.ok for o in outcomes) else EXIT_OK)


@main.command()
@click.option("--json", "as_json", is_flag=True, help="Print the registry as JSON.")
def formats(as_json: bool) -> None:
    """List the statement formats kavlo reads, and where to download each."""
    rows = kavlo.formats()
    if as_json:
        click.echo(json.dumps(rows, ensure_ascii=False, indent=2))
    else:
        _console(stderr=False).print(formats_table(rows))


def run(argv: Optional[Sequence[str]] = None) -> int:
    """The console script: usage errors as click prints them, other failures without a traceback."""
    debug = "--debug" in (argv if argv is not None else sys.argv[1:])
    try:
        code = main.main(args=list(argv) if argv is not None else None, prog_name="kavlo", standalone_mode=False)
    except click.ClickException as error:
        error.show()
        return error.exit_code
    except click.exceptions.Exit as done:
        return done.exit_code
    except click.Abort:
        click.echo("Aborted.", err=True)
        return 130
    except KeyboardInterrupt:
        return 130
    except Exception as error:
        if debug:
            raise
        click.echo(f"kavlo: error: {type(error).__name__}: {error}", err=True)
        return EXIT_UNREADABLE
    return code if isinstance(code, int) else EXIT_OK
