"""Shows what kavlo does: the formats it knows, and what it makes of sample statements."""
import json

import kavlo


def show(title, value):
    print(f"== {title}")
    print(json.dumps(value, indent=2, ensure_ascii=False))


def main():
    print(f"kavlo {kavlo.version()}")
    show("formats()", [{k: row[k] for k in ("id", "institution", "enabled")} for row in kavlo.formats()])
    try:
        kavlo.detect(b"Date,Narration,Amount\n01/04/2024,Coffee,120.00\n", filename="notes.csv")
    except kavlo.KavloParseError as error:
        show("detect() of a CSV no reader knows", {"kind": error.kind, "message": str(error), "format": error.format})


if __name__ == "__main__":
    main()
