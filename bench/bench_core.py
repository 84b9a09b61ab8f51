"""How parse() scales: time per transaction at 5,000 and 50,000 transactions (HDFC Bank .xls and
the broker's CSV), peak memory above the interpreter against the input plus the output's size as
JSON text, and statements per second from 2 threads against 1.

    PYTHONPATH=build/dev python3 bench/bench_core.py

Each measurement runs in a fresh interpreter that has imported kavlo and read its input, so the
memory figure is what parse() itself adds."""
import datetime
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path[:0] = [str(ROOT / "tests" / "python")]

from builders import hdfc_bank  # noqa: E402
from builders import ibkr  # noqa: E402

SIZES = (5_000, 50_000)
RUNS = 3


def ibkr_statement(count):
    start = datetime.datetime(2024, 1, 2, 10, 0, 0)
    trades = []
    for i in range(count):
        when = (start + datetime.timedelta(minutes=7 * i)).strftime("%Y-%m-%d, %H:%M:%S")
        trades.append(ibkr.Trade("AAPL", when, "1", "100.00", "-100.00", "-1.00"))
    positions = [ibkr.Position("AAPL", str(count + 12), "0", "130.50", "0")]
    return ibkr.activity_statement(trades=trades, positions=positions)


# Run in a fresh interpreter: parse the file given, print seconds per run (best of RUNS), peak
# bytes above the interpreter and the output's size as JSON text.
CHILD = r"""
import json, sys, time
import kavlo
path, filename, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(path, "rb").read()

def rss(field):
    for line in open("/proc/self/status"):
        if line.startswith(field):
            return int(line.split()[1]) * 1024

with open("/proc/self/clear_refs", "w") as f:
    f.write("5")  # restart the peak from here
before = rss("VmRSS:")
result = kavlo.parse(data, filename=filename)
peak = rss("VmHWM:") - before
count = len(result["data"]["transactions"]["transaction"])
output = len(json.dumps(result))
del result
best = None
for _ in range(runs):
    start = time.perf_counter()
    kavlo.parse(data, filename=filename)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(json.dumps({"seconds": best, "peak": peak, "output": output, "count": count}))
"""


def measure(data, filename):
    with tempfile.NamedTemporaryFile(suffix=pathlib.Path(filename).suffix) as f:
        f.write(data)
        f.flush()
        env = dict(os.environ, PYTHONPATH=os.environ.get("PYTHONPATH", str(ROOT / "build" / "dev")))
        out = subprocess.run([sys.executable, "-c", CHILD, f.name, filename, str(RUNS)], capture_output=True,
                             text=True, check=True, env=env)
    return json.loads(out.stdout)


def growth(title, build, filename):
    rows = {}
    for size in SIZES:
        data = build(size)
        rows[size] = measure(data, filename) | {"input": len(data)}
        row = rows[size]
        per = row["seconds"] / row["count"] * 1e6
        memory = row["peak"] / (row["input"] + row["output"])
        print(f"{title} {row['count']:>6} transactions: {row['seconds'] * 1000:8.1f} ms, {per:5.2f} us each; "
              f"peak {row['peak'] / 1e6:6.1f} MB = {memory:.2f}x (input {row['input'] / 1e6:.1f} MB + "
              f"output {row['output'] / 1e6:.1f} MB as JSON)")
    small, large = (rows[s] for s in SIZES)
    ratio = (large["seconds"] / large["count"]) / (small["seconds"] / small["count"])
    print(f"{title} time per transaction, {SIZES[1]:,} against {SIZES[0]:,}: {ratio:.2f}x")


def threads():
    import kavlo
    data = hdfc_bank.large(5_000)
    calls = 24

    def rate(workers):
        best = None
        for _ in range(RUNS):
            start = time.perf_counter()
            with ThreadPoolExecutor(max_workers=workers) as pool:
                list(pool.map(lambda _: kavlo.parse(data), range(calls)))
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        return calls / best

    one, two = rate(1), rate(2)
    print(f"threads: {one:.1f} statements/s on 1 thread, {two:.1f} on 2 ({os.cpu_count()} cores): {two / one:.2f}x")


def main():
    growth("HDFC .xls", hdfc_bank.large, "Acct_Statement_XX1234.xls")
    growth("IBKR .csv", ibkr_statement, "U7654321_20240101_20241231.csv")
    threads()


if __name__ == "__main__":
    main()
