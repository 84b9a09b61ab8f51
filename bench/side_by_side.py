"""What the PDF statement benchmarks share: timing our parse beside a peer on the same input,
and the peak memory of one parse in a fresh interpreter.

Times are taken in turns, ours then the peer's, round after round, and each side keeps its
best, so that both see the machine in the same state; only their ratio is worth reading on a
machine others are using."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import kavlo


def alternate(rounds, sides):
    """The best time of each named callable, run in turn `rounds` times."""
    best = {name: float("inf") for name in sides}
    for _ in range(rounds):
        for name, run in sides.items():
            start = time.perf_counter()
            run()
            best[name] = min(best[name], time.perf_counter() - start)
    return best


# In a fresh interpreter that has imported kavlo and read its inputs: parse the warm-up
# statement (when given) so that the library code one parse touches is paged in, then restart
# the peak and parse the statement. Prints the peak above the interpreter and the output's size
# as JSON text.
CHILD = r"""
import json, sys
import kavlo
path, password, warm = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(path, "rb").read()
warm_data = open(warm, "rb").read() if warm else None

def rss(field):
    for line in open("/proc/self/status"):
        if line.startswith(field):
            return int(line.split()[1]) * 1024

if warm_data is not None:
    kavlo.parse(warm_data, password=password)
with open("/proc/self/clear_refs", "w") as f:
    f.write("5")  # restart the peak from here
before = rss("VmRSS:")
result = kavlo.parse(data, password=password)
peak = rss("VmHWM:") - before
print(json.dumps({"peak": peak, "output": len(json.dumps(result))}))
"""


def peak_memory(data, password, warm_up=None):
    """Peak memory of parse() above the interpreter, against the input plus the output as JSON."""
    with tempfile.TemporaryDirectory() as folder:
        path, warm = pathlib.Path(folder) / "statement.pdf", pathlib.Path(folder) / "warm.pdf"
        path.write_bytes(data)
        if warm_up is not None:
            warm.write_bytes(warm_up)
        env = dict(os.environ, PYTHONPATH=str(pathlib.Path(kavlo.__file__).resolve().parent))
        out = subprocess.run([sys.executable, "-c", CHILD, str(path), password, str(warm) if warm_up else ""],
                             capture_output=True, text=True, check=True, env=env).stdout
    row = json.loads(out) | {"input": len(data)}
    row["ratio"] = row["peak"] / (row["input"] + row["output"])
    return row


def print_memory(title, data, password, warm_up):
    """The peak after a warm-up parse (the figure to judge) and on the process's first parse."""
    warmed, first = peak_memory(data, password, warm_up), peak_memory(data, password)
    print(f"{title}: peak above the interpreter {warmed['peak'] / 1e6:.2f} MB = {warmed['ratio']:.2f}x the input "
          f"({warmed['input'] / 1e6:.2f} MB) plus the output as JSON ({warmed['output'] / 1e6:.2f} MB); goal <= 3x")
    print(f"{title}: as the first parse of a process {first['peak'] / 1e6:.2f} MB = {first['ratio']:.2f}x "
          f"(library code paged in once per process included)")
