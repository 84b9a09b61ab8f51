"""Damaged card statements end in a result or a KavloParseError, never a crash."""
import random

import pytest

import kavlo
from builders import axis_card, hdfc_card, icici_card

STATEMENTS = {
    "cc-hdfc": hdfc_card.build,
    "cc-icici": icici_card.build_workbook,
    "cc-axis": axis_card.build,
}


@pytest.mark.parametrize("format_id", sorted(STATEMENTS))
def test_truncated_and_flipped_statements(format_id):
    data = STATEMENTS[format_id]()
    rng = random.Random(format_id)
    damaged = [data[:n] for n in range(0, len(data), max(1, len(data) // 40))]
    for _ in range(40):
        flipped = bytearray(data)
        for _ in range(8):
            flipped[rng.randrange(len(flipped))] = rng.randrange(256)
        damaged.append(bytes(flipped))
    for sample in damaged:
        try:
            result = kavlo.parse(sample, **{"as": format_id})
        except kavlo.KavloParseError:
            continue
        assert result["format"] == format_id
