"""Writes the fuzzers' seed corpora, one folder per target.

    python3 fuzz/make_corpus.py OUT_DIR             # make fuzz: build/fuzz/seeds
    python3 fuzz/make_corpus.py --made-up fuzz/corpus

The first fills a directory outside git from the test fixture builders, the small hostile
files of tests/hostile and the real sample statements (read in place, never copied into the
repository). The second adds to the committed replay corpus only what is made up here, and
only small files: ctest replays it on every build. Files are named by their hash, so findings
kept beside them are never overwritten.
"""
import argparse
import datetime
import hashlib
import importlib
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
SAMPLES = ROOT.parent / "shared" / "samples"
sys.path[:0] = [str(ROOT / "demo"), str(ROOT / "tests" / "python"), str(ROOT / "tests" / "hostile")]

import pdf_attacks  # noqa: E402
import workbook_attacks  # noqa: E402
from builders import pdfs, sbi_online, sbi_workbook, workbooks  # noqa: E402
from builders.cams import render, sample_statement  # noqa: E402

# The formats in declaration order: fuzz_parse states the one at position (selector & 15) - 1.
FORMATS = ["ba-hdfc", "ba-icici", "ba-sbi", "ba-bob", "ba-axis", "cc-hdfc", "cc-icici", "cc-axis",
           "mf-cams", "is-ibkr", "rt-sbi-forex-card"]
# fuzz_parse's file names, in its order (selector bits 4..6; 0 is none), and their formats.
FILE_NAMES = [
    (None, None),
    ("Axis Bank Statement 01-07-2024.xls", "ba-axis"),
    ("OpTransactionHistoryUX01-04-2024.xls", "ba-bob"),
    ("Acct_Statement_XX6789_02052024.xls", "ba-hdfc"),
    ("AB12345_31032025153000.pdf", "mf-cams"),
    ("U7654321_2024.csv", "is-ibkr"),
    ("BilledStatements_4893_16-03-2024.xls", "cc-hdfc"),
    ("cc_statement_2024-03-15.xlsx", "cc-axis"),
]
PASSWORD_BIT = 0x80
# Real samples by folder and name prefix: the format they are. The SBI rate sheets feed only
# their layer's target: they are large and would slow every parse run.
SAMPLE_FORMATS = [
    ("bank-xls", "icici", "ba-icici"), ("bank-xls", "sbi", "ba-sbi"),
    ("card-csv", "hdfc", "cc-hdfc"), ("card-csv", "icici", "cc-icici"),
    ("cas-pdf", "", "mf-cams"), ("ibkr-csv", "", "is-ibkr"), ("sbi-forex-pdf", "", None),
]
WORKBOOK_MAGIC = (b"\xd0\xcf\x11\xe0", b"PK\x03\x04")


# Hostile files of a few kilobytes, with the format to state: each reaches one bound or one
# damaged structure.
SMALL_ATTACKS = [(make, workbook_attacks.FORMATS[make.__name__.split("_")[0]]) for make in (
    workbook_attacks.xlsx_far_cells, workbook_attacks.xlsx_huge_row_numbers, workbook_attacks.xlsx_entity_expansion,
    workbook_attacks.xlsx_external_entity, workbook_attacks.ods_repeated_rows, workbook_attacks.ods_repeated_block,
    workbook_attacks.ods_entity_expansion, workbook_attacks.xls_fat_loop, workbook_attacks.xls_difat_loop,
    workbook_attacks.xls_directory_cycle, workbook_attacks.xls_size_claim, workbook_attacks.xls_sector_shift,
    workbook_attacks.xls_mini_stream, workbook_attacks.xls_sst_count_lie, workbook_attacks.xls_dimensions_claim,
    workbook_attacks.xlsb_far_cells, workbook_attacks.xlsb_lying_record_sizes)] + [
    (lambda make=make: make("rt-sbi-forex-card"), "rt-sbi-forex-card") for make in (
        pdf_attacks.cyclic_kids, pdf_attacks.xref_prev_loop, pdf_attacks.lying_count, pdf_attacks.widths_last_char_lie,
        pdf_attacks.type3_recursion, pdf_attacks.to_unicode_full_range, pdf_attacks.cmap_usecmap_self,
        pdf_attacks.xref_huge_index,
        pdf_attacks.xref_huge_widths, pdf_attacks.object_stream_lying_count, pdf_attacks.self_referencing_font,
        pdf_attacks.nested_saves, pdf_attacks.form_fan_out, pdf_attacks.inline_image_huge)]
# CSV text with every quoting rule and record shape the reader meets.
CSV_SEEDS = [
    (b'"Accountno:","1"\r\n"Date","Sr.No.","Transaction Details","Reward Point Header","Intl.Amount",'
     b'"Amount(in Rs)","BillingAmountSign"\r\n"4375XXXXXXXX1234"\r\n"05/03/2024","1","Shop","2","0",'
     b'"1,200.50","CR"\r\n"05/03/2024","2","' + b"9" * 40 + b'","2","0","' + b"9" * 40 + b'",""\r\n', "cc-icici"),
    (b'\xef\xbb\xbfStatement,Header,Field Name,Field Value\nStatement,Data,Period,"January 1, 2024 - '
     b'March 31, 2024"\nTrades,Header,DataDiscriminator,Asset Category,Currency,Symbol,Date/Time,Quantity\n'
     b'Trades,Data,Order,Stocks,USD,AAPL,"2024-02-30, 10:00:00",1\n', "is-ibkr"),
    (b'a,"b""c",\r\n"multi\nline",5" disk,"ab"c\r\r\n"open to the end,x\ny', None),
]


class Corpus:
    def __init__(self, out, max_bytes=None):
        self.out = pathlib.Path(out)
        self.max_bytes = max_bytes

    def add(self, target, data):
        if self.max_bytes is not None and len(data) > self.max_bytes:
            return
        folder = self.out / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)

    def add_layer(self, data):
        if data.startswith(b"%PDF"):
            self.add("fuzz_pdf", data)
        elif data.startswith(WORKBOOK_MAGIC):
            self.add("fuzz_sheets", data)
        else:
            self.add("fuzz_csv", data)

    def add_statement(self, data, format_id, file_name=None, password=False):
        """A file for its own layer, and for the parse both stated and undetected."""
        self.add_layer(data)
        name_index = next((i for i, (name, _) in enumerate(FILE_NAMES) if name == file_name), 0)
        flags = PASSWORD_BIT if password else 0
        stated = FORMATS.index(format_id) + 1 if format_id in FORMATS else 0
        self.add("fuzz_parse", bytes([stated | name_index << 4 | flags]) + data)
        self.add("fuzz_parse", bytes([flags]) + data)


def demo_statements(corpus):
    for path in sorted((ROOT / "demo").glob("sample_*.py")):
        for sample in importlib.import_module(path.stem).samples():
            kwargs = sample.get("kwargs", {})
            name = kwargs.get("filename")
            format_id = dict(FILE_NAMES).get(name) or ("cc-icici" if "CCStatement" in (name or "") else None)
            corpus.add_statement(sample["data"], format_id, name, "password" in kwargs)
    corpus.add_statement(render(sample_statement()), "mf-cams")


def sbi_layouts(corpus):
    """State Bank of India's online layouts and its statement saved as a workbook, which no demo
    statement shows."""
    rows = sbi_workbook.sample_rows()
    for data in (sbi_online.build_older(rows), sbi_online.build_newer(rows), sbi_workbook.build_xls(rows)):
        corpus.add_statement(data, "ba-sbi")


def real_samples(corpus):
    if not SAMPLES.is_dir():
        return
    for folder, prefix, format_id in SAMPLE_FORMATS:
        for path in sorted((SAMPLES / folder).glob(prefix + "*")):
            if format_id:
                corpus.add_statement(path.read_bytes(), format_id)
            else:
                corpus.add_layer(path.read_bytes())


def layer_fixtures(corpus, scratch):
    """The workbook and PDF layer test documents: every cell kind, every font kind."""
    layout = workbooks.SheetLayout("Summary", origin=(2, 1), rows=[
        ["Hdfc Bank Ltd", 2.0, 0.1, 12345.67], [1e-7, -3.5, None, True],
        [False, workbooks.Error("#DIV/0!"), workbooks.Rich(("Opening ", "Balance")),
         datetime.datetime(2024, 1, 15, 12)]])
    for kind, write in workbooks.WRITERS.items():
        path = scratch / f"book.{kind}"
        write(path, [layout, workbooks.SheetLayout("B", [["x"]])])
        corpus.add("fuzz_sheets", path.read_bytes())
    makers = [pdfs.reportlab_lines, pdfs.reportlab_rotated, pdfs.reportlab_pages, pdfs.reportlab_truetype,
              pdfs.reportlab_form, pdfs.fpdf_identity_h, pdfs.cyclic_forms, lambda p: pdfs.deep_forms(p, 4),
              lambda p: pdfs.encrypted(p, "aes_128"), lambda p: pdfs.with_creation_date(p, b"D:20240131120000+05'30'")]
    for i, make in enumerate(makers):
        path = scratch / f"doc{i}.pdf"
        make(path)
        corpus.add("fuzz_pdf", path.read_bytes())


def small_attacks(corpus):
    for make, format_id in SMALL_ATTACKS:
        corpus.add_statement(make(), format_id)
    for data, format_id in CSV_SEEDS:
        corpus.add_statement(data, format_id)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--made-up", action="store_true", help="only made-up files of at most 16 kB")
    args = parser.parse_args()
    corpus = Corpus(args.out, max_bytes=16384 if args.made_up else None)
    demo_statements(corpus)
    sbi_layouts(corpus)
    if not args.made_up:
        real_samples(corpus)
    small_attacks(corpus)
    with tempfile.TemporaryDirectory() as scratch:
        layer_fixtures(corpus, pathlib.Path(scratch))
    for folder in sorted(corpus.out.iterdir()):
        print(f"{folder.name}: {len(list(folder.iterdir()))} seeds")


if __name__ == "__main__":
    main()
