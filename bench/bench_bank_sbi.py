"""parse() of a generated, password-locked 2,000-transaction State Bank of India statement PDF,
side by side with two peers that only get the same document's text out: pdfminer.six (what a
reader written in Python would start from) and PyMuPDF (a C library's plain text)."""
import io
import pathlib
import sys
import time
from decimal import Decimal

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))

import pymupdf  # noqa: E402
import kavlo  # noqa: E402
from builders import sbi_statement  # noqa: E402
from pdfminer.high_level import extract_text  # noqa: E402

TRANSACTIONS = 2_000
RUNS = 3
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


def statement():
    """A year of UPI spends with wrapped descriptions, monthly salaries and cash withdrawals."""
    balance = Decimal("500000.00")
    txns, debits, credits = [], Decimal(0), Decimal(0)
    for i in range(TRANSACTIONS):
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
    summary = (indian(Decimal("500000.00")) + "CR", str(TRANSACTIONS - TRANSACTIONS // 50), str(TRANSACTIONS // 50),
               indian(debits), indian(credits), indian(balance) + "CR")
    return sbi_statement.Statement(txns, per_page=1_000, summary=summary)


def best_of(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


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

    ours = best_of(RUNS, lambda: kavlo.parse(data, password=PASSWORD))
    miner = best_of(RUNS, lambda: extract_text(io.BytesIO(data), password=PASSWORD))
    mupdf = best_of(RUNS, lambda: mupdf_text(data))
    print(f"SBI statement: {TRANSACTIONS} transactions, {pages} pages, {len(data) / 1e6:.1f} MB locked PDF")
    print(f"kavlo.parse (decrypt, lay out, read, check, build the dict): {ours * 1000:8.1f} ms")
    print(f"pdfminer.six extract_text (text only):                      {miner * 1000:8.1f} ms")
    print(f"PyMuPDF get_text (text only):                               {mupdf * 1000:8.1f} ms")
    print(f"ratio kavlo / pdfminer.six: {ours / miner:.3f}x")
    print(f"ratio kavlo / PyMuPDF:      {ours / mupdf:.2f}x")


if __name__ == "__main__":
    main()
