"""The layers of src/ and who may include whom.

The build already refuses an include that runs up the layers (each layer sees only the include
roots of the layers below it). These checks add what include roots cannot say: readers stay
out of each other's folders, only the registry names every reader, and the binding sees only
the public header.
"""
import pathlib
import re

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Each layer and the layers it may include, besides itself.
LAYERS = {
    "base": set(),
    "decode": {"base"},
    "model": {"base"},
    "formats": {"base", "decode", "model"},
    "registry": {"base", "decode", "model", "formats"},
    "detect": {"base", "decode", "model", "formats", "registry"},
    "render": {"base", "decode", "model", "formats", "registry", "detect"},
}


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp"))


def reader_folder(relative):
    """formats/<category>/<institution> for a file of one format's reader, else None."""
    parts = relative.parts
    if len(parts) >= 4 and parts[0] == "formats" and parts[2] != "common":
        return pathlib.PurePosixPath(*parts[:3])
    return None


@pytest.mark.parametrize("layer", sorted(LAYERS))
def test_layers_include_only_what_lies_below(layer):
    allowed = LAYERS[layer] | {layer}
    wrong = [
        f"{path.relative_to(SRC)} includes {name}"
        for path in sources(SRC / layer)
        for name in includes(path)
        if name.split("/")[0] not in allowed
    ]
    assert wrong == []


def test_readers_stay_in_their_own_folders():
    wrong = []
    for path in sources(SRC / "formats"):
        own = reader_folder(path.relative_to(SRC))
        for name in includes(path):
            target = reader_folder(pathlib.PurePosixPath(name))
            if target is not None and target != own:
                wrong.append(f"{path.relative_to(SRC)} includes {name}")
    assert wrong == []


def test_only_the_registry_names_every_reader():
    naming = {
        path.relative_to(SRC).as_posix()
        for path in sources(SRC)
        if any(re.fullmatch(r"formats/[a-z_]+/[a-z_]+/reader\.h", name) for name in includes(path))
        and reader_folder(path.relative_to(SRC)) is None
    }
    assert naming == {"registry/readers.cpp"}


def test_the_binding_sees_only_the_public_header():
    own = {p.name for p in sources(ROOT / "python" / "src")}
    wrong = [
        f"{path.name} includes {name}"
        for path in sources(ROOT / "python" / "src")
        for name in includes(path)
        if name not in own and name != "kavlo.h"
    ]
    assert wrong == []


def test_the_table_covers_every_layer():
    folders = {p.name for p in SRC.iterdir() if p.is_dir()}
    assert folders == set(LAYERS)
