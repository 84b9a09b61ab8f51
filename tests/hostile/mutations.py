"""Damaged copies of every real sample statement and every generated demo statement: cut
short at many points, and with bytes overwritten at random (the same bytes on every run)."""
import importlib
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLES = ROOT.parent / "shared" / "samples"
sys.path[:0] = [str(ROOT / "demo"), str(ROOT / "tests" / "python")]

TRUNCATIONS = 16
FLIPS = 16


def sources():
    """(name, bytes, file name or None) of every sample and demo statement."""
    if SAMPLES.is_dir():
        for path in sorted(p for p in SAMPLES.rglob("*") if p.is_file() and p.name != "PROVENANCE.md"):
            yield path.stem, path.read_bytes(), path.name
    for path in sorted((ROOT / "demo").glob("sample_*.py")):
        for index, sample in enumerate(importlib.import_module(path.stem).samples()):
            yield f"{path.stem}-{index}", sample["data"], sample.get("kwargs", {}).get("filename")


def cut_points(size):
    points = {1, 8, 64, 512, size - 1, size - 16, size // 2}
    points.update(size * k // (TRUNCATIONS - 6) for k in range(1, TRUNCATIONS - 6))
    return sorted(p for p in points if 0 < p < size)


def truncated(data):
    for point in cut_points(len(data))[:TRUNCATIONS]:
        yield f"cut{point}", data[:point]


def flipped(data, seed):
    rng = random.Random(seed)
    for index in range(FLIPS):
        damaged = bytearray(data)
        count = 1 << (index % 8)  # 1 to 128 bytes overwritten
        for _ in range(count):
            at = rng.randrange(len(damaged))
            damaged[at] = rng.choice((0x00, 0xFF, 0x7F, 0x80, rng.randrange(256)))
        yield f"flip{index}x{count}", bytes(damaged)


def mutations(format_of):
    """(category, name, stated format, bytes) for every damaged copy; `format_of(data, name)`
    tells the format the undamaged statement is read as."""
    for name, data, file_name in sources():
        if not data:
            continue
        format_id = format_of(data, file_name)
        for kind, variants in (("truncated", truncated(data)), ("flipped", flipped(data, name))):
            for label, damaged in variants:
                yield kind, f"{name}-{label}", format_id, damaged
