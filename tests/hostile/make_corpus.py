"""Writes the hostile corpus: attacks on every layer, damaged copies of every sample, and large
valid statements, one file each under OUT/<category>/, with OUT/manifest.json saying for each
file its category, the format to state when it is parsed with one, and whether it is a valid
statement (which may use time and memory in proportion to its size).

    PYTHONPATH=build/dev python3 tests/hostile/make_corpus.py OUT

kavlo is imported only to learn which format each undamaged sample is."""
import hashlib
import json
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import mutations  # noqa: E402
import pdf_attacks  # noqa: E402
import statements  # noqa: E402
import text_attacks  # noqa: E402
import workbook_attacks  # noqa: E402

EXTENSIONS = ((b"%PDF", ".pdf"), (b"PK\x03\x04", ".zip"), (b"\xd0\xcf\x11\xe0", ".xls"))


def extension(data):
    return next((ext for magic, ext in EXTENSIONS if data.startswith(magic)), ".txt")


def detected_format(data, file_name):
    import kavlo
    try:
        return kavlo.detect(data, filename=file_name)["format"]
    except kavlo.KavloParseError:
        return None


def entries():
    for category, name, format_id, data in workbook_attacks.attacks():
        yield category, name, format_id, data, False
    for category, name, format_id, data in pdf_attacks.attacks():
        yield category, name, format_id, data, False
    for category, name, format_id, data in text_attacks.attacks():
        yield category, name, format_id, data, False
    yield from statements.statements()
    for category, name, format_id, data in mutations.mutations(detected_format):
        yield category, name, format_id, data, False


def main(out):
    out = pathlib.Path(out)
    if out.exists():
        shutil.rmtree(out)
    manifest = []
    seen = set()
    for category, name, format_id, data, valid in entries():
        digest = hashlib.sha1(data).digest()
        if digest in seen:  # a cut or flip that changed nothing another one had not
            continue
        seen.add(digest)
        path = out / category / (name + extension(data))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        manifest.append({"path": str(path.relative_to(out)), "category": category, "format": format_id,
                         "valid": valid})
        print(f"\r{len(manifest)} files", end="", flush=True)
    (out / "manifest.json").write_text(json.dumps(manifest, indent=1))
    print(f"\rwrote {len(manifest)} files to {out}")


if __name__ == "__main__":
    main(sys.argv[1])
