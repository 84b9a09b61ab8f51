"""parse() and detect() release the interpreter lock while they read: statements parsed from
several threads at once must give exactly what a serial run gives."""
from concurrent.futures import ThreadPoolExecutor

import kavlo
from builders import (axis_bank, axis_card, bob_bank, cams, hdfc_bank, hdfc_card, icici_bank, icici_card,
                      sbi_statement)
from builders.ibkr import activity_statement
from builders.sbi_forex import forex_sheet

PASSWORD = "ABCDE1234F"


def statements():
    """One call per format: the bytes and the arguments to parse them with."""
    return [
        (hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions(), page_size=4)), {}),
        (icici_bank.build(icici_bank.Statement(icici_bank.sample_transactions())), {"schema": "rebit"}),
        (sbi_statement.build(sbi_statement.Statement(sbi_statement.sample_transactions()), password=PASSWORD),
         {"password": PASSWORD}),
        (bob_bank.build(bob_bank.BobStatement(transactions=bob_bank.sample_transactions())), {}),
        (axis_bank.build(axis_bank.AxisStatement(transactions=axis_bank.sample_transactions())), {}),
        (hdfc_card.build(), {}),
        (icici_card.build_workbook(), {}),
        (icici_card.build_csv(), {}),
        (axis_card.build(), {"schema": "rebit"}),
        (cams.build(cams.sample_statement(), PASSWORD), {"password": PASSWORD}),
        (activity_statement(), {"filename": "U7654321_2024.csv"}),
        (forex_sheet(), {}),
        (b"not a statement", {}),
    ]


def outcome(call):
    """What one call gives: the envelope and the detection, or the error's kind and message."""
    data, kwargs = call
    try:
        detection = kavlo.detect(data, password=kwargs.get("password"))
        return kavlo.parse(data, **kwargs), detection
    except kavlo.KavloParseError as error:
        return error.kind, str(error)


def test_threads_give_what_a_serial_run_gives():
    calls = statements() * 4
    serial = [outcome(call) for call in calls]
    with ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(outcome, calls))
    assert threaded == serial
    assert sum(isinstance(result[0], dict) for result in serial) == 4 * 12
