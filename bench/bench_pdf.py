"""Positioned-character extraction of a many-page, text-heavy PDF: our text layer (timed in
process by the bench_pdf tool) against pdfminer.six and PyMuPDF on the same file, in one run.

    python3 bench/bench_pdf.py [BUILD_DIR]      (default build/dev)

Each side opens the document and produces every character with its box; the best of a few
runs is reported, with the ratio of each peer's time to ours."""
import json
import pathlib
import random
import subprocess
import sys
import tempfile
import time

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

PAGES = 120
LINES = 64
REPEATS = 3
WORDS = ("balance credit debit transfer interest branch deposit cheque statement account "
         "rupees 1,23,456.78 09-09-2024 NEFT IMPS UPI charges closing opening").split()


def make_document(path):
    rng = random.Random(4)
    c = canvas.Canvas(str(path), pagesize=A4, invariant=1)
    for _ in range(PAGES):
        c.setFont("Helvetica", 8)
        for line in range(LINES):
            words = []
            while sum(len(w) + 1 for w in words) < 95:
                words.append(rng.choice(WORDS))
            c.drawString(36, 800 - line * 12, " ".join(words))
        c.showPage()
    c.save()


def best_of(run):
    best, count = None, 0
    for _ in range(REPEATS):
        start = time.perf_counter()
        count = run()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, count


def ours(tool, path):
    out = subprocess.run([str(tool), str(path), str(REPEATS)], capture_output=True, check=True, text=True)
    result = json.loads(out.stdout)
    return result["seconds"], result["chars"]


def pdfminer_chars(path):
    from pdfminer.converter import PDFPageAggregator
    from pdfminer.layout import LTChar
    from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
    from pdfminer.pdfpage import PDFPage

    def walk(item):
        if isinstance(item, LTChar):
            return 1
        return sum(walk(child) for child in item) if hasattr(item, "__iter__") else 0

    count = 0
    with open(path, "rb") as f:
        manager = PDFResourceManager()
        device = PDFPageAggregator(manager, laparams=None)
        interpreter = PDFPageInterpreter(manager, device)
        for page in PDFPage.get_pages(f):
            interpreter.process_page(page)
            count += walk(device.get_result())
    return count


def pymupdf_chars(path):
    import pymupdf

    count = 0
    with pymupdf.open(path) as doc:
        for page in doc:
            for block in page.get_text("rawdict")["blocks"]:
                for line in block.get("lines", []):
                    for span in line["spans"]:
                        count += len(span["chars"])
    return count


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
    tool = build_dir / "bench_pdf"
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "statement.pdf"
        make_document(path)
        print(f"document: {PAGES} pages, {path.stat().st_size} bytes")
        ours_time, ours_count = ours(tool, path)
        rows = [("kavlo text layer", ours_time, ours_count)]
        for name, run in (("pymupdf rawdict", lambda: pymupdf_chars(path)),
                          ("pdfminer.six", lambda: pdfminer_chars(path))):
            elapsed, count = best_of(run)
            rows.append((name, elapsed, count))
    print(f"{'extractor':<20}{'seconds':>10}{'chars':>10}{'x ours':>10}")
    for name, elapsed, count in rows:
        print(f"{name:<20}{elapsed:>10.3f}{count:>10}{elapsed / ours_time:>10.1f}")


if __name__ == "__main__":
    main()
