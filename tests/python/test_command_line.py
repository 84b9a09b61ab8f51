"""The kavlo command end to end: every sample in every output form, exit statuses, passwords
from the environment, a file, a pattern map and a prompt under a pseudo-terminal."""
import csv
import decimal
import io
import json
import os
import pathlib
import pty
import select
import time

import pyarrow.parquet as pq
import pytest

import kavlo
from builders import cams, hdfc_bank, sbi_statement
from command_line import command, environment, kavlo as run

CAS_PASSWORD = "ABCDE1234F"
SBI_PASSWORD = "12345010190"
CAS_NAME = "AB12345_31032025153000.pdf"
SBI_NAME = "AccountStatement_02052024_093015.pdf"
HDFC_NAME = "Acct_Statement_XX6789_02052024.xls"


@pytest.fixture(scope="module")
def statements(tmp_path_factory):
    """Two PDFs locked with different passwords beside an unlocked workbook."""
    folder = tmp_path_factory.mktemp("statements")
    (folder / CAS_NAME).write_bytes(cams.build(cams.sample_statement(), CAS_PASSWORD))
    sbi = sbi_statement.Statement(sbi_statement.sample_transactions())
    (folder / SBI_NAME).write_bytes(sbi_statement.build(sbi, password=SBI_PASSWORD))
    (folder / HDFC_NAME).write_bytes(hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions())))
    return folder


def library(path, schema=None, password=None):
    """What the library itself returns for a file, read as the command reads it."""
    data = path.read_bytes()
    try:
        return kavlo.parse(data, password, path.name, int(path.stat().st_mtime), None, schema)
    except kavlo.KavloParseError as error:
        return error


def sample_files(samples):
    return sorted(p for p in samples.rglob("*") if p.is_file() and p.suffix != ".md")


def exact(value):
    number = decimal.Decimal(repr(value))
    return number if number.as_tuple().exponent <= -2 else number.quantize(decimal.Decimal("0.01"))


@pytest.mark.parametrize("schema", ["kavlo", "rebit"])
def test_json_forms_print_what_the_library_returns(samples, tmp_path, schema):
    files = sample_files(samples)
    expected = {p.name: library(p, schema) for p in files}
    status, out, err = run("parse", samples, "--schema", schema, "--output", "jsonl", "-j", "2")
    printed = [json.loads(line) for line in out.splitlines()]
    parsed = [name for name, e in expected.items() if not isinstance(e, Exception)]
    assert [e["detection"]["file"]["name"] for e in printed] == parsed     # input order, -j 2 or not
    assert all(e == expected[e["detection"]["file"]["name"]] for e in printed)
    failures = {name: e.kind for name, e in expected.items() if isinstance(e, Exception)}
    assert failures and status == 2
    for name, kind in failures.items():
        assert f"{name}: {kind}: " in err
    assert "Traceback" not in err

    assert run("parse", samples, "--schema", schema, "--out", tmp_path, "-q")[0] == 2
    for name in parsed:
        assert json.loads((tmp_path / f"{name}.json").read_text()) == expected[name]


def test_one_file_prints_its_envelope_alone(samples):
    path = samples / "card-csv" / "icici_credit_card_monthly_paisa.csv"
    status, out, err = run("parse", path)
    assert status == 0
    assert json.loads(out) == library(path)
    assert "passed" in err        # the summary table


def test_tables_keep_the_printed_figures_in_csv_and_parquet(samples, tmp_path):
    files = [p for p in sample_files(samples) if not isinstance(library(p), Exception)]
    status, _, _ = run("parse", *files, "--output", "csv", "--out", tmp_path / "csv", "-q")
    assert status in (0, 1)
    assert run("parse", *files, "--output", "parquet", "--out", tmp_path / "parquet", "-q")[0] == status

    with open(tmp_path / "csv" / "transactions.csv", newline="") as handle:
        rows = list(csv.DictReader(handle))
    expected = [(str(p), t) for p in files if library(p)["category"] in ("bank_account", "credit_card")
                for t in library(p)["data"]["transactions"]["transaction"]]
    assert [(r["file"], r["amount"]) for r in rows] == [(f, str(exact(t["amount"]))) for f, t in expected]
    for row, (_, txn) in zip(rows, expected):
        sign = 1 if txn.get("type", txn.get("txnType")) == "CREDIT" else -1
        assert decimal.Decimal(row["signed_amount"]) == sign * exact(txn["amount"])

    for table in ("transactions", "equity_transactions", "equity_holdings", "rates"):
        with open(tmp_path / "csv" / f"{table}.csv", newline="") as handle:
            from_csv = list(csv.DictReader(handle))
        from_parquet = pq.read_table(tmp_path / "parquet" / f"{table}.parquet").to_pylist()
        assert from_csv and len(from_csv) == len(from_parquet)
        for text_row, typed_row in zip(from_csv, from_parquet):
            for name, value in typed_row.items():
                if isinstance(value, decimal.Decimal):
                    assert decimal.Decimal(text_row[name]) == value, (table, name)


def test_csv_on_standard_output_is_the_transaction_table(samples):
    status, out, _ = run("parse", samples / "card-csv", samples / "bank-xls", "--output", "csv")
    rows = list(csv.DictReader(io.StringIO(out)))
    assert status == 2                 # the HDFC text export is not read
    assert {r["format"] for r in rows} == {"ba-icici", "ba-sbi", "cc-icici"}
    bank = next(r for r in rows if r["format"] == "ba-icici")
    assert (bank["date"], bank["amount"], bank["signed_amount"], bank["balance"]) == (
        "2025-01-01", "824.00", "-824.00", "154841.51")


@pytest.mark.parametrize("arguments, status, said", [
    (["card-csv/icici_credit_card_monthly_paisa.csv"], 0, None),
    (["ibkr-csv/synthetic_full_activity_2024_usd.csv"], 1, None),        # printed totals disagree
    (["card-csv/hdfc_credit_card_tilde_delimited_anonymised.csv"], 2, "unrecognized_format: Unrecognized"),
    (["no/such/statement.pdf"], 2, "io: I/O Error: No such file"),
    (["card-csv", "--as", "BA-HDFC"], 2, "Invalid value for '--as'"),
    (["card-csv", "--output", "parquet"], 2, "parquet output needs a folder"),
    (["card-csv", "ibkr-csv", "--output", "csv"], 2, "different tables"),
    (["card-csv", "--password-env", "KAVLO_TEST_UNSET"], 2, "KAVLO_TEST_UNSET is not set"),
])
def test_exit_status(samples, arguments, status, said):
    code, _, err = run("parse", *arguments, "-q", cwd=samples)
    assert code == status, err
    assert said is None or said in err
    assert "Traceback" not in err


def test_locked_pdf_without_a_password_is_reported(statements):
    status, out, err = run("parse", statements / CAS_NAME)
    assert status == 2 and out == ""
    assert "password_required: Password required to parse this document" in err


@pytest.mark.parametrize("how", ["environment", "file", "stdin"])
def test_password_from_the_environment_or_a_file(statements, tmp_path, how):
    secret = tmp_path / "secret"
    secret.write_text(CAS_PASSWORD + "\n")
    options = {"environment": ["--password-env", "CAS_SECRET"], "file": ["--password-file", secret],
               "stdin": ["--password-file", "-"]}[how]
    with open(secret) as stdin:
        status, out, err = run("parse", statements / CAS_NAME, *options, stdin=stdin, CAS_SECRET=CAS_PASSWORD)
    assert status == 0, err
    assert json.loads(out) == library(statements / CAS_NAME, password=CAS_PASSWORD)
    assert CAS_PASSWORD not in err


def test_password_map_opens_each_locked_file_with_its_own(statements, tmp_path):
    passwords = tmp_path / "passwords"
    passwords.write_text(f"# CAS: the PAN\nab12345_*.PDF = {CAS_PASSWORD}\naccountstatement_* = {SBI_PASSWORD}\n")
    passwords.chmod(0o600)
    status, out, err = run("parse", statements, "--passwords", passwords, "--output", "jsonl")
    assert status == 0, err
    assert sorted(json.loads(line)["format"] for line in out.splitlines()) == ["ba-hdfc", "ba-sbi", "mf-cams"]

    passwords.write_text(f"*.pdf = {SBI_PASSWORD}\n")
    passwords.chmod(0o644)
    status, out, err = run("parse", statements, "--passwords", passwords, "--output", "jsonl")
    assert status == 2
    assert f"{CAS_NAME}: incorrect_password" in err and "can be read by other users" in err
    assert SBI_PASSWORD not in err


def _talk(fd, until, timeout=120):
    """Reads the terminal until `until` shows up (or the program ends); returns what it read."""
    seen, deadline = b"", time.monotonic() + timeout
    while until not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:         # the program ended and closed the terminal
                break
            if not chunk:
                break
            seen += chunk
    return seen


def test_prompt_under_a_terminal_reads_the_password_without_echo(statements, tmp_path):
    pid, fd = pty.fork()
    if pid == 0:    # the child: the command with a terminal for all three streams
        os.chdir(tmp_path)
        os.execve(command()[0], command("parse", statements / CAS_NAME, "--out", "out", "-q"),
                  environment())
    try:
        shown = _talk(fd, b"Password for")
        assert f"Password for {CAS_NAME}: ".encode() in shown
        os.write(fd, CAS_PASSWORD.encode() + b"\n")
        shown += _talk(fd, b"\x00")
    finally:
        _, wait_status = os.waitpid(pid, 0)
    assert os.waitstatus_to_exitcode(wait_status) == 0, shown.decode(errors="replace")
    assert CAS_PASSWORD.encode() not in shown
    envelope = json.loads((tmp_path / "out" / f"{CAS_NAME}.json").read_text())
    assert envelope["format"] == "mf-cams" and envelope["data"]["transactions"]["transaction"]


def test_detect_and_formats(samples):
    path = samples / "bank-xls" / "icici_detailed_statement_opTransactionHistory_anonymised.xls"
    status, out, _ = run("detect", path, "--json")
    assert status == 0
    assert json.loads(out) == [{"file": str(path), "detection": kavlo.detect(
        path.read_bytes(), None, path.name, int(path.stat().st_mtime)), "error": None}]
    status, out, _ = run("detect", path)
    assert status == 0 and "ba-icici" in out and "icici-bank-title" in out

    status, out, _ = run("formats")
    assert status == 0
    assert all(row["id"] in out and row["institution"] in out for row in kavlo.formats())
    assert json.loads(run("formats", "--json")[1]) == kavlo.formats()
