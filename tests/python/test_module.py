"""The Python surface: arguments, errors, registry, detection of unknown input."""
import inspect
import json
import os
import subprocess
import sys

import pytest

import kavlo

FORMAT_ORDER = [
    "ba-axis", "ba-bob", "ba-hdfc", "ba-icici", "ba-sbi",
    "cc-axis", "cc-hdfc", "cc-icici", "mf-cams", "is-ibkr", "rt-sbi-forex-card",
]


def test_module_attributes_in_order():
    public = [name for name in vars(kavlo) if not name.startswith("__")]
    assert public == ["parse", "detect", "formats", "version", "KavloParseError"]
    assert kavlo.__doc__ == ""
    assert kavlo.version() == "0.8.1"


def test_docstrings_and_signatures():
    assert kavlo.detect.__text_signature__ == "(bytes, password=None, filename=None, modified_timestamp=None)"
    assert kavlo.detect.__doc__ == "Reports what a file is without parsing it."
    assert kavlo.parse.__doc__.splitlines() == [
        "Parses a statement, working out what it is.",
        "",
        "Returns a dict with `format`, `category`, `institution`, `detection`,",
        "`validation` and `data`. Raises `KavloParseError` if the file cannot be",
        "read or is not a statement we recognise.",
    ]
    assert kavlo.formats.__doc__ == "Every format this build knows, with whether it is compiled in."
    assert str(inspect.signature(kavlo.formats)) == "()"
    assert kavlo.KavloParseError.__doc__ == "Raised when a statement cannot be read or identified."
    assert kavlo.KavloParseError.__module__ == "kavlo"
    assert issubclass(kavlo.KavloParseError, Exception)


def test_formats_registry():
    rows = kavlo.formats()
    assert [row["id"] for row in rows] == FORMAT_ORDER
    for row in rows:
        assert list(row) == sorted(row)
        assert list(row) == ["category", "containers", "download_path", "download_url", "enabled",
                             "extension", "id", "institution", "password_protected"]
        assert row["download_url"].startswith("https://")
        assert isinstance(row["enabled"], bool)
    icici_card = next(row for row in rows if row["id"] == "cc-icici")
    assert icici_card["containers"] == ["zip", "ole2", "text"]
    assert "\u2192" in icici_card["download_path"]


@pytest.mark.parametrize("call", [kavlo.formats, kavlo.version])
def test_no_argument_functions_refuse_arguments(call):
    with pytest.raises(TypeError):
        call(1)


@pytest.mark.parametrize(
    "args, kwargs, parameter",
    [
        ((bytearray(b"x"),), {}, "bytes"),
        ((memoryview(b"x"),), {}, "bytes"),
        (("text",), {}, "bytes"),
        ((b"x", 1), {}, "password"),
        ((b"x",), {"filename": b"name"}, "filename"),
        ((b"x",), {"modified_timestamp": 1.5}, "modified_timestamp"),
        ((b"x",), {"modified_timestamp": "1"}, "modified_timestamp"),
        ((b"x", None, None, None, 3), {}, "as"),
        ((b"x",), {"schema": 1}, "schema"),
        # the first argument that fails is the one named
        ((b"x", 1, 2), {}, "password"),
    ],
)
def test_argument_type_errors_name_the_parameter(args, kwargs, parameter):
    with pytest.raises(TypeError, match=f"'{parameter}'"):
        kavlo.parse(*args, **kwargs)


def test_missing_bytes_and_unknown_keywords():
    with pytest.raises(TypeError, match="bytes"):
        kavlo.parse()
    with pytest.raises(TypeError, match="colour"):
        kavlo.parse(b"", colour=1)
    with pytest.raises(TypeError):
        kavlo.detect(b"", None, None, None, "ba-hdfc")  # detect has no `as`
    with pytest.raises(TypeError):
        kavlo.parse(b"", password=None, **{"bytes": b""})


def test_timestamp_range():
    with pytest.raises(OverflowError):
        kavlo.detect(b"", modified_timestamp=2**63)
    with pytest.raises(OverflowError):
        kavlo.detect(b"", modified_timestamp=-(2**63) - 1)

    class Index:
        def __index__(self):
            return 7

    with pytest.raises(kavlo.KavloParseError):
        kavlo.detect(b"", modified_timestamp=Index())


@pytest.mark.parametrize("identifier", ["BA-HDFC", " ba-hdfc", "hdfc", ""])
def test_unknown_format_is_a_value_error_before_reading(identifier):
    with pytest.raises(ValueError) as info:
        kavlo.parse(b"", None, None, None, identifier)
    assert str(info.value) == f"Unknown format '{identifier}'"
    assert not isinstance(info.value, kavlo.KavloParseError)
    with pytest.raises(ValueError):
        kavlo.parse(b"", **{"as": identifier})


def test_empty_input_is_unrecognised():
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(b"")
    error = info.value
    assert error.kind == "unrecognized_format"
    assert error.format is None
    assert error.args == ("Unrecognized statement format (unknown file)",)
    assert str(error) == "Unrecognized statement format (unknown file)"


def test_error_format_attribute_comes_from_the_file_name():
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.detect(b"", filename="Acct_Statement_XX1234.xls")
    assert info.value.kind == "unrecognized_format"
    assert info.value.format == "ba-hdfc"


@pytest.mark.parametrize(
    "data, container",
    [
        (b"hello, world\n", "text"),
        (b"PK\x03\x04" + b"\0" * 30, "zip"),
        (b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 30, "ole2"),
        (b"\x00\x01\x02", "unknown"),
    ],
)
def test_detect_reports_unrecognised_containers(data, container):
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.detect(data, filename="statement.bin")
    assert info.value.kind == "unrecognized_format"
    assert str(info.value) == f"Unrecognized statement format ({container} file)"


def test_none_equals_absent():
    for call in (kavlo.parse, kavlo.detect):
        with pytest.raises(kavlo.KavloParseError) as info:
            call(b"", None, None, None)
        assert info.value.format is None


def test_unknown_schema_names_are_not_errors():
    # the schema is resolved after parsing, so only the parse error shows
    with pytest.raises(kavlo.KavloParseError):
        kavlo.parse(b"", schema="no-such-schema")


def test_stated_format_not_in_this_build():
    disabled = [row["id"] for row in kavlo.formats() if not row["enabled"]]
    if not disabled:
        pytest.skip("every format is part of this build")
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(b"a,b\n", None, None, None, disabled[0])
    assert info.value.kind == "format_not_enabled"
    assert str(info.value) == f"Format '{disabled[0]}' is not enabled in this build"


# Runs in a fresh interpreter whose address space is capped a little above what it has: a sheet
# of a million and a half cells then cannot be laid out, and the allocation that fails must come
# back as KavloParseError, after which the module still works.
OUT_OF_MEMORY_CHILD = r"""
import io, json, resource, zipfile
import kavlo

row = b"<row>" + b"<c><v>1</v></c>" * 100 + b"</row>"
sheet = (b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
         + row * 15000 + b"</sheetData></worksheet>")
book = io.BytesIO()
with zipfile.ZipFile(book, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
               'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
               '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
               'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
               'relationships/worksheet" Target="worksheets/s.xml"/></Relationships>')
    z.writestr("xl/worksheets/s.xml", sheet)
data = book.getvalue()
size = next(int(line.split()[1]) * 1024 for line in open("/proc/self/status") if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (size + (24 << 20), resource.RLIM_INFINITY))
try:
    kavlo.parse(data, **{"as": "ba-hdfc"})
    outcome = {"raised": None}
except Exception as error:
    outcome = {"raised": type(error).__name__, "kind": getattr(error, "kind", None), "message": str(error)}
resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
try:
    kavlo.parse(b"")
except kavlo.KavloParseError as error:
    outcome["after"] = error.kind
print(json.dumps(outcome))
"""


@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the sanitizers reserve more address space than the cap allows")
def test_memory_running_out_is_a_parse_error(build_dir):
    done = subprocess.run([sys.executable, "-c", OUT_OF_MEMORY_CHILD], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, PYTHONPATH=str(build_dir)))
    assert done.returncode == 0, done.stderr
    outcome = json.loads(done.stdout)
    assert outcome == {
        "raised": "KavloParseError", "kind": "parse_error", "after": "unrecognized_format",
        "message": "Parse Error: out of memory while reading the statement: the statement needs more memory than "
                   "this process can have"}


def test_values_repeated_or_not_come_out_as_written():
    """Repeated short texts and numbers share their Python objects; every value stays its own."""
    from builders import hdfc_bank
    count = 3000
    txns = kavlo.parse(hdfc_bank.large(count), filename="Acct_Statement_XX1234.xls")["data"]["transactions"]["transaction"]
    written = {f"{i:016d}": 100 + (i * 37) % 5000 + 0.25 for i in range(count)}
    assert {t["reference"]: t["amount"] for t in txns} == written
    assert {t["mode"] for t in txns} == {"UPI"} and len({id(t["type"]) for t in txns}) == 1
