"""Reads every cell of a large workbook (100,000 rows by 8 columns) with our reader and with
python-calamine, in the same run, as .xls and .xlsx, and prints both times and their ratio.

Our side is timed in-process by the bench_sheets tool (open and lay out every sheet); the
peer's side loads every sheet into Python lists. Each side takes its best of REPEATS runs.
xlwt writes at most 65,536 rows per sheet, so the .xls spreads its rows over two sheets of
50,000; the .xlsx holds them on one sheet.

    python3 bench/bench_workbooks.py [BUILD_DIR]
"""
import datetime
import json
import pathlib
import subprocess
import sys
import tempfile
import time

ROWS, REPEATS = 100_000, 3
ROOT = pathlib.Path(__file__).resolve().parents[1]


def row_values(i):
    return [i, f"TXN/{i:07d}/UPI payment", 1234.5 + i * 0.01, float(i % 97), datetime.datetime(2024, 1, 1) +
            datetime.timedelta(days=i % 365), "Dr" if i % 2 else "Cr", i * 3.25, f"REF{i}"]


def write_xls(path):
    import xlwt
    book = xlwt.Workbook()
    date_style = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    half = ROWS // 2
    for s in range(2):
        sheet = book.add_sheet(f"Part{s + 1}")
        for r in range(half):
            for c, v in enumerate(row_values(s * half + r)):
                sheet.write(r, c, v, date_style) if c == 4 else sheet.write(r, c, v)
    book.save(str(path))


def write_xlsx(path):
    import openpyxl
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Data")
    for i in range(ROWS):
        sheet.append(row_values(i))
    book.save(str(path))


def ours(build_dir, path):
    out = subprocess.run([str(build_dir / "bench_sheets"), str(path), str(REPEATS)], capture_output=True,
                         check=True, text=True).stdout
    result = json.loads(out)
    return result["seconds"], result["cells"]


def calamine(path):
    from python_calamine import CalamineWorkbook
    best, cells = float("inf"), 0
    for _ in range(REPEATS):
        start = time.perf_counter()
        book = CalamineWorkbook.from_path(str(path))
        rows = [book.get_sheet_by_name(name).to_python() for name in book.sheet_names]
        best = min(best, time.perf_counter() - start)
        cells = sum(1 for sheet in rows for row in sheet for v in row if v != "")
    return best, cells


def main():
    build_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "dev"
    with tempfile.TemporaryDirectory() as tmp:
        for kind, writer in (("xls", write_xls), ("xlsx", write_xlsx)):
            path = pathlib.Path(tmp) / f"large.{kind}"
            writer(path)
            our_time, our_cells = ours(build_dir, path)
            peer_time, peer_cells = calamine(path)
            print(f"{kind}: {ROWS} rows x 8 columns ({path.stat().st_size / 1e6:.1f} MB): "
                  f"kavlo {our_time * 1000:.1f} ms ({our_cells} cells), "
                  f"calamine {peer_time * 1000:.1f} ms ({peer_cells} cells), "
                  f"calamine/kavlo = {peer_time / our_time:.2f}")


if __name__ == "__main__":
    main()
