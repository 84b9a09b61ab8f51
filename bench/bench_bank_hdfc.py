"""parse() of a generated 20,000-transaction HDFC Bank statement, side by side with
python-calamine merely loading the same workbook's cells into Python lists (the floor for any
reader written in Python)."""
import io
import pathlib
import sys
import time
from decimal import Decimal

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))

import kavlo  # noqa: E402
from builders import hdfc_bank  # noqa: E402
from python_calamine import CalamineWorkbook  # noqa: E402

TRANSACTIONS = 20_000
RUNS = 5


def statement():
    """A year of busy account rows: UPI spends, salary credits, card and cash rows."""
    narrations = ["UPI-SWIGGY-SWIGGY@ICICI-ICIC0DC0099-409112345678-PAYMENT", "POS 416021XXXXXX1234 BIGBASKET",
                  "NWD-416021XXXXXX1234-ATM WDL MG ROAD", "IMPS-410512345678-RAHUL K-HDFC-XXXXXXX1234-RENT"]
    balance = Decimal("500000.00")
    txns = []
    for i in range(TRANSACTIONS):
        day = f"{1 + i % 28:02d}/{1 + (i // 1700) % 12:02d}/24"
        if i % 50 == 0:
            amount = Decimal("85000.00")
            balance += amount
            txns.append(hdfc_bank.Txn(day, "NEFT CR-ICIC0000001-ACME SOFTWARE PVT LTD-SALARY",
                                      f"ICICN5{i:016d}", day, None, amount, balance))
        else:
            amount = Decimal(100 + (i * 37) % 5000) + Decimal("0.25")
            balance -= amount
            txns.append(hdfc_bank.Txn(day, narrations[i % 4], f"{i:016d}", day, amount, None, balance))
    return hdfc_bank.Statement(txns)


def best_of(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def calamine_cells(data):
    return CalamineWorkbook.from_filelike(io.BytesIO(data)).get_sheet_by_index(0).to_python()


def main():
    data = hdfc_bank.build(statement())
    parsed = kavlo.parse(data)
    rows = calamine_cells(data)
    assert len(parsed["data"]["transactions"]["transaction"]) == TRANSACTIONS
    assert parsed["validation"]["overall"] == "passed"

    ours = best_of(RUNS, lambda: kavlo.parse(data))
    peer = best_of(RUNS, lambda: calamine_cells(data))
    print(f"HDFC Bank statement: {TRANSACTIONS} transactions, {len(rows)} sheet rows, {len(data) / 1e6:.1f} MB .xls")
    print(f"kavlo.parse (read, check, build the dict): {ours * 1000:8.1f} ms")
    print(f"python-calamine (cells into lists only):   {peer * 1000:8.1f} ms")
    print(f"ratio kavlo / calamine: {ours / peer:.2f}x")


if __name__ == "__main__":
    main()
