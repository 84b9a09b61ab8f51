"""Flat tables from envelopes: exact figures, dates in India's calendar whatever the schema,
and the same values through CSV, Arrow, pandas and polars."""
import datetime as dt
import decimal
import io

import hypothesis.strategies as st
import pytest
from hypothesis import given

import kavlo
from builders import cams, hdfc_bank, hdfc_card, ibkr, sbi_forex
from kavlo_tools import export, tables
from kavlo_tools.passwords import PasswordBook, PasswordFileError, parse_map
from kavlo_tools.values import exact, india_date

CAS_PASSWORD = "ABCDE1234F"


@pytest.fixture(scope="module")
def generated():
    """One statement of each category, with the keyword arguments it parses with."""
    return {
        "bank": (hdfc_bank.build(hdfc_bank.Statement(hdfc_bank.sample_transactions())), {}),
        "card": (hdfc_card.build(), {"filename": hdfc_card.FILE_NAME}),
        "funds": (cams.build(cams.sample_statement(), CAS_PASSWORD), {"password": CAS_PASSWORD}),
        "broker": (ibkr.activity_statement(), {}),
    }


# The library's figures have at most 15 significant digits: 11 before the point and 4 after here.
@given(st.decimals(min_value=-(10**11) + 1, max_value=10**11 - 1, places=4, allow_nan=False, allow_infinity=False))
def test_a_figure_comes_back_as_the_printed_decimal(printed):
    written = exact(float(printed))
    assert written == printed
    assert -written.as_tuple().exponent == max(2, -printed.normalize().as_tuple().exponent)


@pytest.mark.parametrize("value, text", [
    (0.1, "0.10"), (1234.5, "1234.50"), (-0.01, "-0.01"), (12, "12.00"), (126.953, "126.953"),
    (155.38153846153847, "155.38153846153847"), (1e16, "10000000000000000.00"), (2.5e-05, "0.000025"),
])
def test_figures_keep_at_least_two_places_and_never_lose_any(value, text):
    assert export._csv_cell("decimal", exact(value)) == text


@pytest.mark.parametrize("value, day", [
    (1711909800, dt.date(2024, 4, 1)),           # midnight in India is the evening before in UTC
    (1711909799, dt.date(2024, 3, 31)),
    ("2024-04-01", dt.date(2024, 4, 1)),
    ("2024-03-31T18:30:00Z", dt.date(2024, 4, 1)),
    ("2024-03-31T18:29:59+00:00", dt.date(2024, 3, 31)),
    ("not a date", None), (True, None),
])
def test_dates_are_days_in_india(value, day):
    assert india_date(value) == day


@pytest.mark.parametrize("kind", ["bank", "card", "funds", "broker"])
def test_both_schemas_give_the_same_rows(generated, kind):
    data, kwargs = generated[kind]
    mine = tables.rows(kavlo.parse(data, **kwargs), "s")
    rebit = tables.rows(kavlo.parse(data, schema="rebit", **kwargs), "s")
    assert mine.keys() == rebit.keys() and any(mine.values())
    for name, rows in mine.items():
        assert len(rows) == len(rebit[name])
        for ours, theirs in zip(rows, rebit[name]):
            # The ReBIT schema drops the extension blocks: compare what both carry.
            shared = {k for k, v in theirs.items() if v is not None}
            assert {k: ours[k] for k in shared} == {k: theirs[k] for k in shared}
            assert list(ours) == [c.name for c in tables.COLUMNS[name]]


def test_rows_follow_the_statement(generated):
    envelope = kavlo.parse(generated["funds"][0], password=CAS_PASSWORD)
    built = tables.rows(envelope, "cas.pdf")
    txns = envelope["data"]["transactions"]["transaction"]
    held = envelope["data"]["summary"]["investment"]["holdings"]["holding"]
    assert [r["units"] for r in built["mf_transactions"]] == [exact(t["kavlo"]["units"]) for t in txns]
    names = {h["isin"]: h["kavlo"]["schemeName"] for h in held}
    assert all(r["scheme"] == names[r["isin"]] and r["folio"] for r in built["mf_transactions"])
    assert [r["value"] for r in built["mf_holdings"]] == [exact(h["kavlo"]["currentValue"]) for h in held]
    assert {r["file"] for rows in built.values() for r in rows} == {"cas.pdf"}

    card_envelope = kavlo.parse(generated["card"][0], **generated["card"][1])
    card = tables.rows(card_envelope, "card.xls")["transactions"]
    assert all(r["signed_amount"] == (r["amount"] if r["type"] == "CREDIT" else -r["amount"]) for r in card)
    # This issuer prints times of day: the instant is kept, and its day is the day in India.
    printed = [dt.datetime.fromtimestamp(t["txnDate"], dt.timezone.utc)
               for t in card_envelope["data"]["transactions"]["transaction"]]
    assert [r["timestamp"] for r in card] == printed
    assert [r["date"] for r in card] == [india_date(t.isoformat()) for t in printed]
    bank = tables.rows(kavlo.parse(generated["bank"][0]), "bank.xls")["transactions"]
    assert all(r["timestamp"] is None and r["date"] for r in bank)      # dates alone: no time of day

    broker = kavlo.parse(generated["broker"][0])
    trades = tables.rows(broker, "b.csv")["equity_transactions"]
    times = [t.get("transactionDateTime") for t in broker["data"]["transactions"]["transaction"]]
    assert [r["timestamp"] for r in trades] == [
        None if t is None else dt.datetime.fromtimestamp(t, dt.timezone.utc) for t in times]


def test_rate_sheet_rows_follow_the_sheet_columns():
    envelope = kavlo.parse(sbi_forex.forex_sheet())
    rows = tables.rows(envelope, "rates.pdf")["rates"]
    first = envelope["data"]["currencies"][0]
    mine = [r for r in rows if r["currency"] == first["currency"]]
    assert [r["rate_type"] for r in mine] == [c for c in envelope["data"]["columns"] if c in first["rates"]]
    assert all(r["rate"] == exact(first["rates"][r["rate_type"]]) for r in mine)


def test_exports_agree_on_every_value(generated):
    envelope = kavlo.parse(generated["broker"][0])
    rows = tables.rows(envelope, "b.csv")["equity_transactions"]
    columns = [c.name for c in tables.COLUMNS["equity_transactions"]]
    arrow = export.to_arrow("equity_transactions", rows)
    assert arrow.column_names == columns and arrow.to_pylist() == rows
    assert export.to_polars("equity_transactions", rows).to_dicts() == rows
    frame = export.to_pandas("equity_transactions", rows)
    assert list(frame.columns) == columns
    assert [decimal.Decimal(str(v)) for v in frame["price"]] == [r["price"] for r in rows]
    text = io.StringIO()
    export.write_csv(text, "equity_transactions", rows)
    assert text.getvalue().splitlines()[0] == ",".join(columns)
    assert len(text.getvalue().splitlines()) == len(rows) + 1


def test_password_map_matching():
    book = PasswordBook("fallback", parse_map(
        "# comment\n\nCAS_*.pdf = pan = with equals \n*/2024/*.pdf=dob\nAccountStatement_* = first\n*.PDF = later\n",
        "map"))
    assert [book(p) for p in ("x/cas_jan.PDF", "y/2024/AccountStatement_1.pdf", "AccountStatement_2.pdf",
                              "other.pdf", "other.xls")] == ["pan = with equals", "dob", "first", "later", "fallback"]
    assert "pan" not in repr(book) and "fallback" not in repr(book)
    with pytest.raises(PasswordFileError, match="line 2"):
        parse_map("a = b\nno equals sign\n", "map")
