"""Folders of many generated statements of every format, damaged files among them, for batch
runs: the batch test and its benchmark.

Each copy sits in its own subfolder under the file name the institution gives it (names carry
hints and dates the readers use). The HDFC statement and the broker statement differ from copy
to copy, so that rows cannot pass for another file's; the rest repeat. The locked PDFs open with
the password map written beside the folder; two damaged PDFs are locked with passwords the map
does not give.
"""
import dataclasses
import datetime as dt
import pathlib
import random
from decimal import Decimal
from typing import Dict, List, Tuple

from builders import (axis_bank, axis_card, bob_bank, cams, hdfc_bank, hdfc_card, ibkr, icici_bank, icici_card,
                      sbi_forex, sbi_statement)

CAS_PASSWORD = "ABCDE1234F"
SBI_PASSWORD = "12345010190"
PASSWORD_MAP = f"""# generated statements
AB12345_*.pdf = {CAS_PASSWORD}
AccountStatement_* = {SBI_PASSWORD}
AB99999_*.pdf = NOT-THE-PASSWORD
"""
HDFC_NAME = "Acct_Statement_XX6789_02052024.xls"


@dataclasses.dataclass
class Corpus:
    folder: pathlib.Path
    passwords: pathlib.Path       # the PATTERN = PASSWORD map
    missing: pathlib.Path         # a path to list that names no file
    statements: int               # files written that read
    damaged: int                  # files written that do not


def hdfc_statement(transactions: int, seed: int) -> hdfc_bank.Statement:
    """A month of `transactions` random debits and credits whose balances add up."""
    rng, balance, day = random.Random(seed), Decimal("50000.00"), dt.date(2024, 4, 1)
    txns = []
    for i in range(transactions):
        amount = Decimal(rng.randrange(100, 2_000_000)) / 100
        credit = rng.random() < 0.3
        balance += amount if credit else -amount
        when = (day + dt.timedelta(days=i * 29 // max(transactions, 1))).strftime("%d/%m/%y")
        txns.append(hdfc_bank.Txn(when, f"UPI-MERCHANT {seed}-{i}-PAYMENT", f"{seed:06d}{i:010d}", when,
                                  None if credit else amount, amount if credit else None, balance))
    return hdfc_bank.Statement(txns, account_no=f"501001{seed:08d}", page_size=25)


def fixed_statements() -> List[Tuple[str, bytes]]:
    """One statement of every other format, under its usual file name."""
    return [
        ("OpTransactionHistory03-05-2024.xls",
         icici_bank.build(icici_bank.Statement(icici_bank.sample_transactions()))),
        ("Axis Bank Statement 01-07-2024.xls",
         axis_bank.build(axis_bank.AxisStatement(transactions=axis_bank.sample_transactions()))),
        ("OpTransactionHistoryUX01-04-2024.xls",
         bob_bank.build(bob_bank.BobStatement(transactions=bob_bank.sample_transactions()))),
        ("AccountStatement_02052024_093015.pdf",
         sbi_statement.build(sbi_statement.Statement(sbi_statement.sample_transactions()), password=SBI_PASSWORD)),
        (hdfc_card.FILE_NAME, hdfc_card.build()),
        (icici_card.WORKBOOK_FILE_NAME, icici_card.build_workbook()),
        (icici_card.CSV_FILE_NAME, icici_card.build_csv()),
        (axis_card.FILE_NAME, axis_card.build()),
        ("AB12345_31032025153000.pdf", cams.build(cams.sample_statement(), CAS_PASSWORD)),
        ("FOREX_CARD_RATES.pdf", sbi_forex.forex_sheet()),
    ]


def damaged_statements(fixed: Dict[str, bytes]) -> List[Tuple[str, bytes]]:
    """Files that must each become an error row, never stop a batch."""
    hdfc = hdfc_bank.build(hdfc_statement(5, 0))
    noise = bytes(random.Random(7).randrange(256) for _ in range(4000))
    return [
        ("Acct_Statement_XX0001_02052024.xls", hdfc[: len(hdfc) // 3]),       # cut short
        ("scan.pdf", b"%PDF-1.4\n" + noise),
        ("empty.csv", b""),
        ("notes.txt", b"minutes of the meeting\n"),
        ("AB99999_31032025153000.pdf", cams.build(cams.sample_statement(), "SOMETHING-ELSE")),  # wrong password
        ("Locked_Statement.pdf", fixed["AccountStatement_02052024_093015.pdf"]),               # no password
    ]


def write(root: pathlib.Path, copies: int, hdfc_transactions: Tuple[int, int] = (1, 40),
          damaged: bool = True) -> Corpus:
    """`copies` of every format under root/statements/cNNN/, HDFC statements of a random number of
    transactions in the given range, and the damaged files under root/statements/damaged/."""
    folder = root / "statements"
    fixed = fixed_statements()
    rng = random.Random(copies)
    for copy in range(copies):
        place = folder / f"c{copy:03d}"
        place.mkdir(parents=True)
        (place / HDFC_NAME).write_bytes(hdfc_bank.build(hdfc_statement(rng.randint(*hdfc_transactions), copy)))
        (place / f"U{7654321 + copy}_2024.csv").write_bytes(ibkr.activity_statement(account=f"U{7654321 + copy}"))
        for name, data in fixed:
            (place / name).write_bytes(data)
    bad = damaged_statements(dict(fixed)) if damaged else []
    if bad:
        (folder / "damaged").mkdir()
        for name, data in bad:
            (folder / "damaged" / name).write_bytes(data)
    passwords = root / "passwords.txt"
    passwords.write_text(PASSWORD_MAP)
    passwords.chmod(0o600)
    return Corpus(folder, passwords, root / "statements" / "damaged" / "gone.xls", copies * (len(fixed) + 2),
                  len(bad) + 1)
