"""Shows what kavlo does, the way a user runs it: the `kavlo` command over a folder of
statements, a summary table of what each gave, and one envelope trimmed to fit a screen.

Each demo/sample_*.py module offers samples(): a list of dicts with a "title", the file's
"data" (bytes, generated on the spot) and the "kwargs" it is read with (its file name, and its
password when it is locked).
"""
import importlib
import json
import pathlib
import shutil
import subprocess
import sys
import sysconfig

HERE = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parent / "tests" / "python")]

WORK = HERE.parent / "build" / "demo"
STATEMENTS, ENVELOPES, TABLES = WORK / "statements", WORK / "json", WORK / "tables"
PASSWORDS = WORK / "passwords.txt"
EXAMPLE = "Acct_Statement_XX6789_02052024.xls"
SHOWN_ITEMS = 2


def write_samples():
    """The generated statements as files, and a password map for the locked ones."""
    for folder in (STATEMENTS, ENVELOPES, TABLES):
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
    lines = []
    for module in sorted(HERE.glob("sample_*.py")):
        for sample in importlib.import_module(module.stem).samples():
            name = sample["kwargs"]["filename"]
            (STATEMENTS / name).write_bytes(sample["data"])
            if "password" in sample["kwargs"]:
                lines.append(f"{name} = {sample['kwargs']['password']}\n")
    PASSWORDS.write_text("".join(lines))
    PASSWORDS.chmod(0o600)


def kavlo_command():
    installed = pathlib.Path(sysconfig.get_path("scripts")) / "kavlo"
    return str(installed) if installed.exists() else shutil.which("kavlo")


def trimmed(value):
    """Lists cut to their first entries, so one envelope fits a screen."""
    if isinstance(value, list):
        kept = [trimmed(v) for v in value[:SHOWN_ITEMS]]
        return kept + ([f"... {len(value) - SHOWN_ITEMS} more"] if len(value) > SHOWN_ITEMS else [])
    if isinstance(value, dict):
        return {k: trimmed(v) for k, v in value.items()}
    return value


def main():
    write_samples()
    kavlo = kavlo_command()
    if kavlo is None:
        sys.exit("the kavlo command is not installed: run `make demo`")
    # Run from the demo folder, so that the summary shows short paths.
    common = [kavlo, "parse", STATEMENTS.name, "--passwords", PASSWORDS.name]
    print(f"$ cd {WORK.relative_to(HERE.parent)}")
    print(f"$ kavlo parse {STATEMENTS.name} --passwords {PASSWORDS.name} --out {ENVELOPES.name}", flush=True)
    status = subprocess.run(common + ["--out", ENVELOPES.name], cwd=WORK).returncode
    subprocess.run(common + ["--output", "csv", "--out", TABLES.name, "--quiet"], cwd=WORK, check=False)
    example = json.loads((ENVELOPES / f"{EXAMPLE}.json").read_text())
    print(f"\n== {EXAMPLE}, lists cut to {SHOWN_ITEMS} entries")
    print(json.dumps(trimmed(example), indent=2, ensure_ascii=False))
    print(f"\nEvery envelope in full: {ENVELOPES}/")
    print(f"Their tables as CSV:    {TABLES}/ ({', '.join(sorted(p.name for p in TABLES.iterdir()))})")
    print("Also try: kavlo formats, kavlo detect FILE, kavlo parse --help")
    sys.exit(status)


if __name__ == "__main__":
    main()
