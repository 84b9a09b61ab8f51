"""Every format's statement is recognised as itself, with no file name to help, and the other
readers' probes do not claim it strongly."""
import pytest

import kavlo
from builders import (axis_bank, axis_card, bob_bank, cams, hdfc_bank, hdfc_card, icici_bank, icici_card, ibkr,
                      sbi_forex)

CAS_PASSWORD = "ABCDE1234F"

STATEMENTS = {
    "ba-hdfc": lambda: hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions(), page_size=4)),
    "ba-icici": lambda: icici_bank.build(icici_bank.Statement(icici_bank.sample_transactions())),
    "ba-bob": lambda: bob_bank.build(bob_bank.BobStatement(transactions=bob_bank.sample_transactions())),
    "ba-axis": lambda: axis_bank.build(axis_bank.AxisStatement(transactions=axis_bank.sample_transactions())),
    "cc-hdfc": hdfc_card.build,
    "cc-icici": icici_card.build_workbook,
    "cc-icici-csv": icici_card.build_csv,
    "cc-axis": axis_card.build,
    "mf-cams": lambda: cams.build(cams.sample_statement(), CAS_PASSWORD),
    "is-ibkr": ibkr.activity_statement,
    "rt-sbi-forex-card": sbi_forex.forex_sheet,
}


@pytest.mark.parametrize("name", sorted(STATEMENTS))
def test_each_statement_is_detected_as_itself(name):
    expected = name.removesuffix("-csv")
    password = CAS_PASSWORD if expected == "mf-cams" else None
    detection = kavlo.detect(STATEMENTS[name](), password=password)
    assert detection["format"] == expected
    assert detection["confidence"] == "strong"
    assert all(candidate["strength"] == "weak" for candidate in detection["candidates"]), detection["candidates"]


def test_locked_statement_without_password():
    data = STATEMENTS["mf-cams"]()
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.detect(data)
    assert info.value.kind == "password_required"
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, password="wrong")
    assert info.value.kind == "incorrect_password"


def test_detect_runs_no_parser():
    # A stated format that cannot read the file fails in parse() only; detect() takes no "as".
    data = STATEMENTS["is-ibkr"]()
    assert kavlo.detect(data)["format"] == "is-ibkr"
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, None, None, None, "ba-hdfc")
    assert info.value.kind == "parse_error"
    assert str(info.value).startswith("Parse Error: read as HDFC Bank account statement (ba-hdfc, as the caller stated)")
