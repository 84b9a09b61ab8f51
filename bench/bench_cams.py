"""parse() of a generated, password-locked 40-page CAMS consolidated account statement, beside
casparser reading the same file, in one run, with their ratio; pdfminer.six merely extracting the
file's characters once, for scale; and the peak memory of parsing a 100-page statement against
its input plus its output.

    PYTHONPATH=build/dev python3 bench/bench_cams.py

The generated statement carries the registrar's CAMSCASWS marker up its margin, as real ones
do, which casparser needs to read it."""
import io
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))

import kavlo  # noqa: E402
from builders import cams  # noqa: E402
from side_by_side import alternate, print_memory  # noqa: E402

PASSWORD = "ABCDE1234F"
ROUNDS = 5
FOLIOS_FOR_100_PAGES = 48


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
    data = cams.build(cams.large_statement(), PASSWORD)
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "cas.pdf"
        path.write_bytes(data)
        print(f"CAS: {len(data)} bytes, 40 pages; kavlo reads {ours(data)} transactions, "
              f"casparser {casparser_read(path)} (it lists stamp duty and STT as transactions of their own)")
        best = alternate(ROUNDS, {"ours": lambda: ours(data), "casparser": lambda: casparser_read(path)})
        print(f"kavlo.parse against casparser.read_cas_pdf, best of {ROUNDS} in turns: "
              f"casparser / kavlo = {best['casparser'] / best['ours']:.1f}x (goal >= 40x)")
    miner = alternate(1, {"pdfminer": lambda: pdfminer_chars(data)})["pdfminer"]
    print(f"pdfminer.six characters, one run: pdfminer.six / kavlo = {miner / best['ours']:.0f}x")

    large = cams.build(cams.large_statement(folios=FOLIOS_FOR_100_PAGES), PASSWORD)
    print_memory("CAS of 100 pages", large, PASSWORD, cams.build(cams.sample_statement(), PASSWORD))


if __name__ == "__main__":
    main()
