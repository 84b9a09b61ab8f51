"""Positioned-character extraction of a many-page, text-heavy PDF: our text layer (timed in
process by the bench_pdf tool, laying out one page at a time) against PyMuPDF's text page and
pdfminer.six on the same file, in one run.

    python3 bench/bench_pdf.py [BUILD_DIR]      (default build/dev)

Each side opens the document and produces every character with its box. Ours and PyMuPDF run
in turns, round after round, each keeping its best; pdfminer.six, far slower, runs once. The
ratio of each peer's time to ours is printed."""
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


def timed(run):
    start = time.perf_counter()
    count = run()
    return time.perf_counter() - start, count


def ours(tool, path):
    out = subprocess.run([str(tool), str(path), "1"], capture_output=True, check=True, text=True)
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


def pymupdf_chars(path, count=False):
    """PyMuPDF's own text page of every page: its characters with their boxes, kept in C. The
    characters are counted (through Python dicts) only when asked, outside the timing."""
    import pymupdf

    chars = 0
    with pymupdf.open(path) as doc:
        for page in doc:
            text_page = page.get_textpage()
            if not count:
                continue
            for block in page.get_text("rawdict", textpage=text_page)["blocks"]:
                for line in block.get("lines", []):
                    for span in line["spans"]:
                        chars += len(span["chars"])
    return chars


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
    tool = build_dir / "bench_pdf"
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "statement.pdf"
        make_document(path)
        print(f"document: {PAGES} pages, {path.stat().st_size} bytes")
        best = {"kavlo text layer": (float("inf"), 0), "pymupdf textpage": (float("inf"), 0)}
        for _ in range(REPEATS):
            for name, run in (("kavlo text layer", lambda: ours(tool, path)),
                              ("pymupdf textpage", lambda: (timed(lambda: pymupdf_chars(path))[0], 0))):
                best[name] = min(best[name], run())
        best["pymupdf textpage"] = (best["pymupdf textpage"][0], pymupdf_chars(path, count=True))
        best["pdfminer.six"] = timed(lambda: pdfminer_chars(path))
    ours_time = best["kavlo text layer"][0]
    print(f"{'extractor':<20}{'chars':>10}{'x ours':>10}")
    for name, (elapsed, count) in best.items():
        print(f"{name:<20}{count:>10}{elapsed / ours_time:>10.1f}")


if __name__ == "__main__":
    main()
