"""Every format's statement is recognised as itself, with no file name to help, and the other
readers' probes do not claim it strongly."""
import csv

import pytest

import kavlo
from builders import (axis_bank, axis_card, bob_bank, cams, hdfc_bank, hdfc_card, icici_bank, icici_card, ibkr,
                      sbi_forex, sbi_online, sbi_workbook)
from builders.card_sheets import xlsx_bytes

CAS_PASSWORD = "ABCDE1234F"

# Each statement shape under a name of its own, with the format it is.
STATEMENTS = {
    "ba-hdfc": ("ba-hdfc", lambda: hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions(), page_size=4))),
    "ba-hdfc-delimited": ("ba-hdfc", lambda: hdfc_bank.build_delimited(hdfc_bank.sample_transactions())),
    "ba-icici": ("ba-icici", lambda: icici_bank.build(icici_bank.Statement(icici_bank.sample_transactions()))),
    "ba-bob": ("ba-bob", lambda: bob_bank.build(bob_bank.BobStatement(transactions=bob_bank.sample_transactions()))),
    "ba-bob-csv": ("ba-bob", lambda: bob_bank.build_csv(
        bob_bank.BobStatement(transactions=bob_bank.sample_transactions(), table="export"))),
    "ba-axis": ("ba-axis", lambda: axis_bank.build(
        axis_bank.AxisStatement(transactions=axis_bank.sample_transactions()))),
    "ba-sbi-export": ("ba-sbi", lambda: sbi_workbook.build_xls(sbi_workbook.sample_rows())),
    "ba-sbi-online-older": ("ba-sbi", lambda: sbi_online.build_older(sbi_workbook.sample_rows())),
    "ba-sbi-online-newer": ("ba-sbi", lambda: sbi_online.build_newer(sbi_workbook.sample_rows())),
    "cc-hdfc": ("cc-hdfc", hdfc_card.build),
    "cc-icici": ("cc-icici", icici_card.build_workbook),
    "cc-icici-csv": ("cc-icici", icici_card.build_csv),
    "cc-axis": ("cc-axis", axis_card.build),
    "mf-cams": ("mf-cams", lambda: cams.build(cams.sample_statement(), CAS_PASSWORD)),
    "is-ibkr": ("is-ibkr", ibkr.activity_statement),
    "is-ibkr-history": ("is-ibkr", ibkr.transaction_history),
    "is-ibkr-quoted": ("is-ibkr", lambda: ibkr.activity_statement(quoting=csv.QUOTE_ALL)),
    "rt-sbi-forex-card": ("rt-sbi-forex-card", sbi_forex.forex_sheet),
}


@pytest.mark.parametrize("name", sorted(STATEMENTS))
def test_each_statement_is_detected_as_itself(name):
    expected, build = STATEMENTS[name]
    password = CAS_PASSWORD if expected == "mf-cams" else None
    detection = kavlo.detect(build(), password=password)
    assert detection["format"] == expected
    assert detection["confidence"] == "strong"
    assert all(candidate["strength"] == "weak" for candidate in detection["candidates"]), detection["candidates"]


@pytest.mark.parametrize("stated", ["ba-hdfc", "ba-icici", "ba-axis"])
@pytest.mark.parametrize("data", [axis_card.build(), xlsx_bytes([["Quarterly budget"], ["Rent", "12,000"]])],
                         ids=["axis-card-workbook", "tiny-workbook"])
def test_a_stated_format_that_finds_nothing_of_its_statement_fails(stated, data):
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, **{"as": stated})
    institution = {"ba-hdfc": "HDFC Bank", "ba-icici": "ICICI Bank", "ba-axis": "Axis Bank"}[stated]
    assert (info.value.kind, str(info.value)) == ("parse_error", (
        f"Parse Error: read as {institution} account statement ({stated}, as the caller stated), but nothing of a "
        "statement was found in it: no account number, transaction, holding or rate"))


def test_locked_statement_without_password():
    data = STATEMENTS["mf-cams"][1]()
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.detect(data)
    assert info.value.kind == "password_required"
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, password="wrong")
    assert info.value.kind == "incorrect_password"


def test_detect_runs_no_parser():
    # A stated format that cannot read the file fails in parse() only; detect() takes no "as".
    data = STATEMENTS["is-ibkr"][1]()
    assert kavlo.detect(data)["format"] == "is-ibkr"
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, None, None, None, "ba-hdfc")
    assert info.value.kind == "parse_error"
    assert str(info.value).startswith("Parse Error: read as HDFC Bank account statement (ba-hdfc, as the caller stated)")
