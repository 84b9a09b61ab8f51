"""Statements per second through `kavlo batch`'s path (one Dask task per file, tables, a Parquet
dataset partitioned by format) on a LocalCluster of one worker, of two workers, and of one
worker with two threads, beside the same per-file work through a plain ProcessPoolExecutor of
two processes that writes the same dataset with pyarrow; over small exports of every format,
then over large PDFs.

    PYTHONPATH=build/dev:python:tests/python python3 bench/bench_batch.py

Each side's workers are started and warmed before the clock starts (their start-up is printed
apart); the sides take turns, and the best of each side's runs is reported, with the ratios."""
import concurrent.futures
import contextlib
import multiprocessing
import os
import pathlib
import shutil
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
PATHS = [str(ROOT / "build" / "dev"), str(ROOT / "python"), str(ROOT / "tests" / "python")]
sys.path[:0] = PATHS
# Worker processes start from the environment, not from this sys.path.
os.environ["PYTHONPATH"] = os.pathsep.join(PATHS + [p for p in [os.environ.get("PYTHONPATH")] if p])

import pyarrow as pa  # noqa: E402
import pyarrow.parquet as pq  # noqa: E402
from distributed import Client  # noqa: E402

from builders import cams, corpus  # noqa: E402
from kavlo_tools.batch import dataset, frames, graph, sources, statement  # noqa: E402
from kavlo_tools.batch.cluster import computer, local_cluster  # noqa: E402
from kavlo_tools.passwords import PasswordBook, parse_map  # noqa: E402
from kavlo_tools.reading import Parse  # noqa: E402
from kavlo_tools.tables import COLUMNS  # noqa: E402

COPIES = 30
HDFC_TRANSACTIONS = (150, 400)
LARGE_COPIES = 24
REPEATS = 3
SIDES = [   # label, Dask workers and threads per worker (None: the ProcessPoolExecutor peer)
    ("dask, 1 worker x 1 thread", 1, 1),
    ("dask, 2 workers x 1 thread", 2, 1),
    ("dask, 1 worker x 2 threads", 1, 2),
    ("ProcessPoolExecutor, 2 processes", None, None),
]


def on_dask(client, book):
    def run(files, out):
        lazy = graph.read_batch(files, book)
        table = dataset.write_parquet(lazy, str(out), compute=computer(client, show_progress=False))
        return int(table["transactions"].fillna(0).sum())
    return run


def on_pool(pool, book):
    """The peer: the same per-file function, then one pyarrow write per table in this process."""
    reader = sources.SourceReader(os.getcwd())

    def run(files, out):
        parsed = list(pool.map(statement.read_file, files, [Parse()] * len(files), [book] * len(files),
                               [reader] * len(files), chunksize=4))
        for name in COLUMNS:
            pieces = [p.tables[name] for p in parsed if name in p.tables]
            if pieces:
                pq.write_to_dataset(pa.concat_tables(pieces), str(out / name), partition_cols=["format"])
        pq.write_table(frames.arrow(frames.FILES_TABLE, [p.file for p in parsed]), str(out / "files.parquet"))
        return sum(p.file.get("transactions") or 0 for p in parsed)
    return run


def start(stack, workers, threads, warm_files, book):
    """One side's workers, started and warmed on a few files; its run function and start-up time."""
    began = time.perf_counter()
    if workers is None:
        context = multiprocessing.get_context("spawn")
        side = on_pool(stack.enter_context(concurrent.futures.ProcessPoolExecutor(2, mp_context=context)), book)
    else:
        side = on_dask(stack.enter_context(Client(stack.enter_context(local_cluster(workers, threads)))), book)
    with tempfile.TemporaryDirectory() as warm:
        side(warm_files, pathlib.Path(warm) / "out")
    return side, time.perf_counter() - began


def small_exports(root):
    """Statement exports as most banks give them: small, their rows outweighing their parse."""
    made = corpus.write(root / "small", COPIES, HDFC_TRANSACTIONS)
    files = sources.expand([str(made.folder)])
    return f"{len(files)} generated statements of 12 formats and 6 damaged files", files


def large_pdfs(root):
    """Forty-page consolidated account statements: the parse, done without the interpreter
    lock, outweighs everything else."""
    data = cams.build(cams.large_statement(), corpus.CAS_PASSWORD)
    for copy in range(LARGE_COPIES):
        (root / "large" / f"c{copy:03d}").mkdir(parents=True)
        (root / "large" / f"c{copy:03d}" / "AB12345_31032025153000.pdf").write_bytes(data)
    return f"{LARGE_COPIES} generated forty-page CAMS statements", sources.expand([str(root / "large")])


def measure(sides, files, root):
    """The best time of each side, and the transaction rows it wrote. The sides take turns, so
    that the machine's load changes hit all of them alike."""
    best, rows = {}, {}
    for _ in range(REPEATS):
        for label, (side, _) in sides.items():
            out = root / "out"
            shutil.rmtree(out, ignore_errors=True)
            began = time.perf_counter()
            rows[label] = side(files, out)
            best[label] = min(best.get(label, float("inf")), time.perf_counter() - began)
    return best, rows


def main():
    with tempfile.TemporaryDirectory() as folder, contextlib.ExitStack() as stack:
        root = pathlib.Path(folder)
        book = PasswordBook(None, parse_map(corpus.PASSWORD_MAP, "map"))
        workloads = [small_exports(root), large_pdfs(root)]
        print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
        warm = workloads[0][1][:8]
        sides = {label: start(stack, workers, threads, warm, book) for label, workers, threads in SIDES}
        for label, (_, started) in sides.items():
            print(f"{label + ':':34} workers up and warm in {started:4.1f} s")
        for title, files in workloads:
            best, rows = measure(sides, files, root)
            size = sum(os.path.getsize(f) for f in files) / 1e6
            print(f"\n{title}, {size:.1f} MB")
            for label in sides:
                print(f"{label + ':':34} {len(files) / best[label]:7.1f} statements/s  ({best[label]:6.2f} s, "
                      f"{rows[label]} transaction rows)")
            one, two, threads, pool = (best[label] for label, _, _ in SIDES)
            print(f"ratio 2 workers / 1 worker:              {one / two:.2f}x")
            print(f"ratio 1 worker x 2 threads / 1 worker:   {one / threads:.2f}x")
            print(f"ratio 2 workers / ProcessPoolExecutor:   {pool / two:.2f}x")
            print(f"load average after: {os.getloadavg()[0]:.1f}", flush=True)


if __name__ == "__main__":
    main()
