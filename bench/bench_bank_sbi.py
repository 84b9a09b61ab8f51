"""parse() of a generated, password-locked 96-page State Bank of India statement (2,000
transactions), beside PyMuPDF merely opening the same file and getting the text of every page,
in one run, with their ratio; pdfminer.six's plain text once, for scale; and the peak memory of
the parse against its input plus its output.

    PYTHONPATH=build/dev python3 bench/bench_bank_sbi.py
"""
import io
import pathlib
import sys
from decimal import Decimal

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))

import pymupdf  # noqa: E402
import kavlo  # noqa: E402
from builders import sbi_statement  # noqa: E402
from pdfminer.high_level import extract_text  # noqa: E402
from side_by_side import alternate, print_memory  # noqa: E402

TRANSACTIONS = 2_000
ROUNDS = 15
PASSWORD = "12345010190"


def indian(amount):
    """1,23,456.78: the last three digits, then groups of two."""
    whole, fraction = f"{amount:.2f}".split(".")
    head, tail = whole[:-3], whole[-3:]
    groups = []
    while len(head) > 2:
        groups.insert(0, head[-2:])
        head = head[:-2]
    return ",".join(([head] if head else []) + groups + [tail]) + "." + fraction


def statement(transactions=TRANSACTIONS):
    """A year of UPI spends with wrapped descriptions, monthly salaries and cash withdrawals."""
    balance = Decimal("500000.00")
    txns, debits, credits = [], Decimal(0), Decimal(0)
    for i in range(transactions):
        day = f"{1 + i % 28:02d}/{1 + (i // 170) % 12:02d}/2024"
        if i % 50 == 0:
            amount = Decimal("85000.00")
            balance += amount
            credits += amount
            txns.append(sbi_statement.Txn(day, ["BY TRANSFER-NEFT*ICIC0000104*", "CMS1234567*ACME SOFTWARE",
                                                 "PVT LTD"], credit=indian(amount), balance=indian(balance)))
        else:
            amount = Decimal(100 + (i * 37) % 5000) + Decimal("0.25")
            balance -= amount
            debits += amount
            txns.append(sbi_statement.Txn(day, [f"TRANSFER TO UPI/DR/{412345678000 + i}/", "Groceries/YESB/rahul@okaxis/",
                                                 "UPI"], debit=indian(amount), balance=indian(balance)))
    summary = (indian(Decimal("500000.00")) + "CR", str(transactions - transactions // 50), str(transactions // 50),
               indian(debits), indian(credits), indian(balance) + "CR")
    return sbi_statement.Statement(txns, per_page=1_000, summary=summary)


def mupdf_text(data):
    with pymupdf.open(stream=data, filetype="pdf") as doc:
        doc.authenticate(PASSWORD)
        return "".join(page.get_text() for page in doc)


def main():
    data = sbi_statement.build(statement(), password=PASSWORD)
    parsed = kavlo.parse(data, password=PASSWORD)
    assert len(parsed["data"]["transactions"]["transaction"]) == TRANSACTIONS
    assert parsed["validation"]["overall"] == "passed"
    with pymupdf.open(stream=data, filetype="pdf") as doc:
        pages = doc.page_count
    print(f"SBI statement: {TRANSACTIONS} transactions, {pages} pages, {len(data) / 1e6:.2f} MB locked PDF")

    best = alternate(ROUNDS, {"ours": lambda: kavlo.parse(data, password=PASSWORD),
                              "mupdf": lambda: mupdf_text(data)})
    print(f"kavlo.parse (decrypt, lay out, read, check, build the dict) against PyMuPDF open + get_text of every "
          f"page, best of {ROUNDS} in turns: PyMuPDF / kavlo = {best['mupdf'] / best['ours']:.2f}x (goal >= 1.5x)")
    miner = alternate(1, {"pdfminer": lambda: extract_text(io.BytesIO(data), password=PASSWORD)})["pdfminer"]
    print(f"pdfminer.six extract_text, one run: pdfminer.six / kavlo = {miner / best['ours']:.0f}x")

    warm_up = sbi_statement.build(statement(20), password=PASSWORD)
    print_memory("SBI statement", data, PASSWORD, warm_up)


if __name__ == "__main__":
    main()
