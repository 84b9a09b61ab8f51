"""Shows what kavlo does: the formats it knows, and what it makes of sample statements.

Each demo/sample_*.py module offers samples(): a list of dicts with a "title", the file's
"data" (bytes, generated on the spot) and the "kwargs" to parse it with.
"""
import importlib
import json
import pathlib
import sys

import kavlo

HERE = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parent / "tests" / "python")]


def show(title, value):
    print(f"== {title}")
    print(json.dumps(value, indent=2, ensure_ascii=False))


def run_sample(sample):
    try:
        result = kavlo.parse(sample["data"], **sample.get("kwargs", {}))
    except kavlo.KavloParseError as error:
        show(sample["title"], {"kind": error.kind, "message": str(error)})
        return
    show(sample["title"], result)


def main():
    print(f"kavlo {kavlo.version()}")
    show("formats()", [{k: row[k] for k in ("id", "institution", "enabled")} for row in kavlo.formats()])
    try:
        kavlo.detect(b"Date,Narration,Amount\n01/04/2024,Coffee,120.00\n", filename="notes.csv")
    except kavlo.KavloParseError as error:
        show("detect() of a CSV no reader knows", {"kind": error.kind, "message": str(error), "format": error.format})
    for path in sorted(HERE.glob("sample_*.py")):
        for sample in importlib.import_module(path.stem).samples():
            run_sample(sample)


if __name__ == "__main__":
    main()
