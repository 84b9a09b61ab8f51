"""parse() of a generated, password-locked 40-page CAMS consolidated account statement, side by
side in one run with casparser reading the same file and with pdfminer.six merely extracting
the file's characters.

    PYTHONPATH=build/dev:tests/python python3 bench/bench_cams.py

The best of a few runs of each side is reported, with the ratio of the peer's time to ours."""
import io
import pathlib
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path[:0] = [str(ROOT / "build" / "dev"), str(ROOT / "tests" / "python")]

import kavlo  # noqa: E402
from builders import cams  # noqa: E402

PASSWORD = "ABCDE1234F"
REPEATS = 3


def best_of(run):
    best, result = None, None
    for _ in range(REPEATS):
        start = time.perf_counter()
        result = run()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def ours(data):
    result = kavlo.parse(data, password=PASSWORD)
    return len(result["data"]["transactions"]["transaction"])


def casparser_read(path):
    import casparser
    result = casparser.read_cas_pdf(str(path), PASSWORD)
    folios = result.folios if hasattr(result, "folios") else result["folios"]
    schemes = [s for f in folios for s in (f.schemes if hasattr(f, "schemes") else f["schemes"])]
    transactions = sum(len(s.transactions if hasattr(s, "transactions") else s["transactions"]) for s in schemes)
    if not transactions:
        raise ValueError("casparser found no transactions in the statement")
    return transactions


def pdfminer_chars(data):
    from pdfminer.high_level import extract_pages
    from pdfminer.layout import LTChar, LTContainer

    def count(item):
        if isinstance(item, LTChar):
            return 1
        return sum(count(child) for child in item) if isinstance(item, LTContainer) else 0

    return sum(count(page) for page in extract_pages(io.BytesIO(data), password=PASSWORD))


def main():
    statement = cams.large_statement()
    data = cams.build(statement, PASSWORD)
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "cas.pdf"
        path.write_bytes(data)
        our_time, our_count = best_of(lambda: ours(data))
        print(f"document: {len(data)} bytes, 40 pages, {our_count} transactions")
        print(f"kavlo.parse:               {our_time * 1000:9.1f} ms  ({our_count} transactions)")
        peers = [("casparser.read_cas_pdf", lambda: casparser_read(path)),
                 ("pdfminer.six characters", lambda: pdfminer_chars(data))]
        for name, run in peers:
            try:
                peer_time, peer_count = best_of(run)
            except Exception as error:  # a peer that cannot read the file is reported, not timed
                print(f"{name} could not read it: {type(error).__name__}: {error}")
                continue
            print(f"{name + ':':26} {peer_time * 1000:9.1f} ms  ({peer_count})")
            print(f"ratio {name} / kavlo: {peer_time / our_time:.1f}x")


if __name__ == "__main__":
    main()
