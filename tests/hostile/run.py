"""Runs the hostile corpus: every file parsed in a fresh process, plainly and with its format
stated, measuring the time of the call and its peak memory above the interpreter with kavlo
imported, and prints one summary line per category and one overall.

    PYTHONPATH=build/dev python3 tests/hostile/run.py CORPUS [--jobs N] [--only SUBSTRING]

The budget for every file: a result or a KavloParseError within 1 s and 200 MB. A valid
statement (so marked in the manifest) may use more in proportion: 1 s per 10 MB of input, and
3 times its input plus its output. Time is the CPU time of the call (the machine may be shared;
the wall time is reported beside it). Exits 1 unless every run kept the budget."""
import argparse
import json
import os
import pathlib
import resource
import select
import signal
import sys
import time

import kavlo  # imported once; every run is a fork of this interpreter

SECONDS = 1.0
BYTES = 200_000_000
RATE = 10_000_000  # bytes of valid input per second
MEMORY_FACTOR = 3
HARD_SECONDS = 30  # a run still going after this is stopped and counted as a hang
ADDRESS_SPACE = 3 << 30  # a run may reserve this much beyond the interpreter before allocations fail


def status_field(name):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(name):
                return int(line.split()[1]) * 1024
    return 0


def child(path, format_id, write_end):
    """Runs in the fork: one call, its measurements written as JSON to the pipe."""
    data = pathlib.Path(path).read_bytes()
    limit = status_field("VmSize:") + ADDRESS_SPACE
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")  # the peak starts again from here
    before = status_field("VmRSS:")
    outcome = {"outcome": "result"}
    cpu, wall = time.process_time(), time.perf_counter()
    try:
        kwargs = {"as": format_id} if format_id else {}
        result = kavlo.parse(data, **kwargs)
    except kavlo.KavloParseError as error:
        result = None
        outcome = {"outcome": "error", "kind": error.kind, "message": str(error)[:200]}
    except BaseException as error:  # anything else escaping the module is a fault
        result = None
        outcome = {"outcome": "escaped", "kind": type(error).__name__, "message": str(error)[:200]}
    cpu, wall = time.process_time() - cpu, time.perf_counter() - wall
    peak = status_field("VmHWM:") - before
    output = len(json.dumps(result, default=str)) if result is not None else 0
    outcome.update(cpu=cpu, wall=wall, peak=peak, input=len(data), output=output)
    os.write(write_end, json.dumps(outcome).encode())
    os._exit(0)


class Run:
    """One call in a fork of this interpreter, read back through a pipe."""

    def __init__(self, path, format_id):
        read_end, write_end = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            os.close(read_end)
            try:
                child(path, format_id, write_end)
            finally:
                os._exit(70)
        os.close(write_end)
        self.fd = read_end
        self.chunks = []
        self.deadline = time.monotonic() + HARD_SECONDS

    def read(self):
        """Takes what the pipe holds; true once the child has closed it."""
        chunk = os.read(self.fd, 1 << 16)
        self.chunks.append(chunk)
        return not chunk

    def finish(self, hung=False):
        if hung:
            os.kill(self.pid, signal.SIGKILL)
        os.close(self.fd)
        _, status = os.waitpid(self.pid, 0)
        if hung:
            return {"outcome": "hang", "cpu": HARD_SECONDS, "wall": HARD_SECONDS, "peak": 0}
        if os.WIFSIGNALED(status):
            return {"outcome": "crash", "kind": signal.Signals(os.WTERMSIG(status)).name, "cpu": 0, "wall": 0,
                    "peak": 0}
        data = b"".join(self.chunks)
        if not data:
            return {"outcome": "crash", "kind": f"exit {os.WEXITSTATUS(status)}", "cpu": 0, "wall": 0, "peak": 0}
        return json.loads(data)


def budget(entry, run):
    if not entry["valid"]:
        return SECONDS, BYTES
    seconds = max(SECONDS, run.get("input", 0) / RATE)
    memory = max(BYTES, MEMORY_FACTOR * (run.get("input", 0) + run.get("output", 0)))
    return seconds, memory


def verdict(entry, run):
    """What is wrong with the run, if anything."""
    if run["outcome"] in ("hang", "crash", "escaped"):
        return run["outcome"]
    seconds, memory = budget(entry, run)
    faults = []
    if run["cpu"] > seconds:
        faults.append("time")
    if run["peak"] > memory:
        faults.append("memory")
    return "+".join(faults)


class Tally:
    def __init__(self):
        self.files, self.runs, self.results, self.errors = set(), 0, 0, 0
        self.faults = {}
        self.worst_time = (0.0, 0.0, "")
        self.worst_peak = (0, "")

    def add(self, entry, mode, run, fault):
        self.files.add(entry["path"])
        self.runs += 1
        self.results += run["outcome"] == "result"
        self.errors += run["outcome"] == "error"
        if fault:
            self.faults[fault] = self.faults.get(fault, 0) + 1
        where = f"{entry['path']} ({mode})"
        if run["cpu"] > self.worst_time[0]:
            self.worst_time = (run["cpu"], run["wall"], where)
        if run["peak"] > self.worst_peak[0]:
            self.worst_peak = (run["peak"], where)

    def line(self, title):
        faults = ", ".join(f"{count} {name}" for name, count in sorted(self.faults.items())) or "none"
        seconds, wall, time_where = self.worst_time
        peak, peak_where = self.worst_peak
        return (f"{title}: {len(self.files)} files, {self.runs} runs ({self.results} results, {self.errors} "
                f"KavloParseError); over budget: {faults}; worst time {seconds:.2f} s cpu / {wall:.2f} s wall "
                f"[{time_where}]; worst memory {peak / 1e6:.0f} MB [{peak_where}]")


def run_corpus(corpus, entries, jobs, log):
    """Runs every (entry, mode), `jobs` forks at a time (one by default, so that timings are
    the call's own); returns [(entry, mode, run)] in the order they finished."""
    work = [(entry, mode) for entry in entries for mode in ("plain", "stated") if mode == "plain" or entry["format"]]
    work.reverse()
    total, results, running = len(work), [], {}
    while work or running:
        while work and len(running) < jobs:
            entry, mode = work.pop()
            run = Run(corpus / entry["path"], entry["format"] if mode == "stated" else None)
            running[run.fd] = (run, entry, mode)
        soonest = min(run.deadline for run, _, _ in running.values())
        ready, _, _ = select.select(list(running), [], [], max(0.0, soonest - time.monotonic()))
        for fd in ready:
            run, entry, mode = running[fd]
            if run.read():
                del running[fd]
                results.append((entry, mode, run.finish()))
                log(len(results), total, *results[-1])
        for fd, (run, entry, mode) in list(running.items()):
            if fd not in ready and time.monotonic() > run.deadline:
                del running[fd]
                results.append((entry, mode, run.finish(hung=True)))
                log(len(results), total, *results[-1])
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corpus")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--only", default="")
    parser.add_argument("--results", default="")
    args = parser.parse_args()
    corpus = pathlib.Path(args.corpus)
    entries = [e for e in json.loads((corpus / "manifest.json").read_text()) if args.only in e["path"]]
    load_before = os.getloadavg()[0]

    def log(done, total, entry, mode, run):
        fault = verdict(entry, run)
        if fault:
            print(f"\n  over budget ({fault}): {entry['path']} ({mode}) {run['outcome']} "
                  f"{run.get('kind', '')} cpu {run['cpu']:.2f} s wall {run['wall']:.2f} s "
                  f"peak {run['peak'] / 1e6:.0f} MB", flush=True)
        if sys.stdout.isatty():
            print(f"\r{done}/{total}", end="", flush=True)

    started = time.perf_counter()
    results = run_corpus(corpus, entries, args.jobs, log)
    if sys.stdout.isatty():
        print()
    categories = {}
    overall = Tally()
    for entry, mode, run in results:
        fault = verdict(entry, run)
        categories.setdefault(entry["category"], Tally()).add(entry, mode, run, fault)
        overall.add(entry, mode, run, fault)
    for name in sorted(categories):
        print(categories[name].line(name))
    if args.results:
        pathlib.Path(args.results).write_text(json.dumps(
            [{"entry": e, "mode": m, "run": r, "fault": verdict(e, r)} for e, m, r in results], indent=1))
    failed = sum(overall.faults.values())
    summary = overall.line("overall")
    print(summary)
    print(f"load average {load_before:.1f} at the start, {os.getloadavg()[0]:.1f} at the end; "
          f"{time.perf_counter() - started:.0f} s in all")
    if failed:
        print(f"hostile corpus: {failed} of {overall.runs} runs over budget")
        sys.exit(1)
    print(f"hostile corpus: every one of {overall.runs} runs within budget")


if __name__ == "__main__":
    main()
