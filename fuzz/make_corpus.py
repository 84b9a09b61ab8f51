"""Writes the fuzzers' seed corpora under a directory outside git (make fuzz passes
build/fuzz/seeds): one folder per target, filled from the test fixture builders and from the
real sample statements, which are read in place and never copied into the repository.

    python3 fuzz/make_corpus.py OUT_DIR
"""
import datetime
import hashlib
import importlib
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
SAMPLES = ROOT.parent / "shared" / "samples"
sys.path[:0] = [str(ROOT / "demo"), str(ROOT / "tests" / "python")]

from builders import pdfs, workbooks  # noqa: E402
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
# Real samples by folder and name prefix: the format they are. The SBI ones feed only their
# layer's target: their readers are not in this build, and the large rate sheets would slow
# every parse run.
SAMPLE_FORMATS = [
    ("bank-xls", "icici", "ba-icici"), ("bank-xls", "sbi", None),
    ("card-csv", "hdfc", "cc-hdfc"), ("card-csv", "icici", "cc-icici"),
    ("cas-pdf", "", "mf-cams"), ("ibkr-csv", "", "is-ibkr"), ("sbi-forex-pdf", "", None),
]
WORKBOOK_MAGIC = (b"\xd0\xcf\x11\xe0", b"PK\x03\x04")


class Corpus:
    def __init__(self, out):
        self.out = pathlib.Path(out)

    def add(self, target, data):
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


def main(out):
    corpus = Corpus(out)
    demo_statements(corpus)
    real_samples(corpus)
    with tempfile.TemporaryDirectory() as scratch:
        layer_fixtures(corpus, pathlib.Path(scratch))
    for folder in sorted(corpus.out.iterdir()):
        print(f"{folder.name}: {len(list(folder.iterdir()))} seeds")


if __name__ == "__main__":
    main(sys.argv[1])
