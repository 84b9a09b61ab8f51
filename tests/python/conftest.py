"""Shared fixtures: where the built tools and the sample statements live."""
import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD_DIR = pathlib.Path(os.environ.get("KAVLO_BUILD_DIR", ROOT / "build" / "dev"))
SAMPLES = ROOT.parent / "shared" / "samples"


@pytest.fixture(scope="session")
def build_dir():
    return BUILD_DIR


@pytest.fixture(scope="session")
def samples():
    if not SAMPLES.is_dir():
        pytest.skip("sample statements are not beside the repository")
    return SAMPLES
