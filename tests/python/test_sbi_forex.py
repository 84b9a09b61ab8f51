"""SBI forex card rate sheets end to end through kavlo.parse: generated sheets, their error
paths, and the real sheets the bank published."""
import datetime
import io

import kavlo
import pytest

from builders.sbi_forex import HEADINGS, ROWS, SMALL_BAND, WRITTEN_ORDER_HEADINGS, forex_sheet, scanned_sheet

FORMAT = "rt-sbi-forex-card"
IST = datetime.timezone(datetime.timedelta(hours=5, minutes=30))
COLUMNS = ["tt_buy", "tt_sell", "bill_buy", "bill_sell", "forex_travel_card_buy", "forex_travel_card_sell",
           "cn_buy", "cn_sell"]


def ist(year, month, day, hour=0, minute=0):
    """Unix seconds of a wall-clock time in India."""
    return int(datetime.datetime(year, month, day, hour, minute, tzinfo=IST).timestamp())


def parse(data, **kwargs):
    return kavlo.parse(data, **kwargs)["data"]


def parse_error(data, **kwargs):
    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.parse(data, **kwargs)
    return info.value


def rates(*pairs):
    return dict(pairs)


def test_generated_sheet_reads_every_row_and_column():
    result = kavlo.parse(forex_sheet())
    assert result["format"] == FORMAT
    assert result["category"] == "reference_rates"
    assert result["detection"]["reason"] == "sbi-forex-card-rates"
    assert result["detection"]["confidence"] == "strong"
    assert result["validation"]["overall"] == "passed"
    assert result["data"] == {
        "date": ist(2024, 8, 30),
        "publishedAt": ist(2024, 8, 30, 9, 20),
        "columns": COLUMNS,
        "currencies": [
            {"currency": "USD", "name": "UNITED STATES DOLLAR", "unit": 1, "rates": dict(zip(COLUMNS, [
                83.44, 84.29, 83.37, 84.46, 83.37, 84.46, 82.4, 84.75]))},
            {"currency": "EUR", "name": "EURO", "unit": 1, "rates": dict(zip(COLUMNS, [
                91.78, 93.98, 91.7, 94.17, 91.7, 94.17, 90.4, 94.5]))},
            {"currency": "GBP", "name": "GREAT BRITAIN POUND", "unit": 1, "rates": dict(zip(COLUMNS, [
                109.21, 111.59, 109.12, 111.82, 109.12, 111.82, 107.55, 112.7]))},
            {"currency": "JPY", "name": "JAPANESE YEN", "unit": 100, "rates": dict(zip(COLUMNS, [
                57.34, 58.53, 57.29, 58.65, 57.29, 58.65, 54.6, 60.85]))},
            {"currency": "BHD", "name": "BAHRAINI DINAR", "unit": 1, "rates": rates(
                ("tt_buy", 215.53), ("tt_sell", 229.89), ("bill_buy", 215.34), ("bill_sell", 230.35),
                ("cn_buy", 209.6), ("cn_sell", 233.35))},
            {"currency": "THB", "name": "THAI BAHT", "unit": 100, "rates": rates(("cn_buy", 233.35),
                                                                                ("cn_sell", 257.45))},
            {"currency": "KWD", "name": "KUWAITI DINAR", "unit": 1, "rates": rates(
                ("tt_buy", 1267.39), ("tt_sell", 1282.06), ("bill_buy", 267.16), ("bill_sell", 282.63),
                ("cn_buy", 260.05), ("cn_sell", 286.3))},
        ],
    }


def test_title_in_mixed_case_and_without_rupee_codes():
    bare = [(name, code, figures) for name, code, figures in ROWS[:2]]
    strong = kavlo.detect(forex_sheet(title="Sbi Forex Card Rates"))
    assert (strong["format"], strong["confidence"], strong["reason"]) == (FORMAT, "strong", "sbi-forex-card-rates")
    # Codes printed without /INR left of the table still make rows.
    unquoted = [(name, code + " ", figures) for name, code, figures in bare]
    data = forex_sheet(title="Forex Card Rates", rows=unquoted)
    weak = kavlo.detect(data)
    assert (weak["format"], weak["confidence"], weak["reason"]) == (FORMAT, "weak", "sbi-forex-card-title")
    assert [row["currency"] for row in parse(data)["currencies"]] == ["USD", "EUR"]


def test_rebit_schema_is_refused_after_parsing():
    error = parse_error(forex_sheet(), schema="rebit")
    assert error.kind == "schema_unsupported"
    assert str(error) == "The rebit schema cannot represent a reference rate sheet"
    # A sheet that does not parse reports its own failure first.
    assert parse_error(forex_sheet(date_text=None), schema="rebit").kind == "parse_error"


def test_rates_table_on_page_two_with_the_date_from_page_one():
    data = parse(forex_sheet(rates_on_page_2=True))
    assert data["date"] == ist(2024, 8, 30)
    assert data["currencies"][0]["rates"]["tt_buy"] == 83.44


@pytest.mark.parametrize("date_text, time_text, creation, date, published", [
    ("05/03/2025", "02.30 PM", "20250503", ist(2025, 5, 3), ist(2025, 5, 3, 14, 30)),
    ("05/03/2025", "12:05 AM", "20250305101500", ist(2025, 3, 5), ist(2025, 3, 5, 0, 5)),
    ("05-03-2025", None, None, ist(2025, 3, 5), None),
    ("13/03/25", "9:75", None, ist(2025, 3, 13), None),
])
def test_date_and_time(date_text, time_text, creation, date, published):
    data = parse(forex_sheet(date_text=date_text, time_text=time_text, creation_date=creation))
    assert data["date"] == date
    assert data.get("publishedAt") == published


def test_headings_that_only_read_in_written_order():
    rows = [(name, code, figures[:4]) for name, code, figures in ROWS[:3]]
    data = parse(forex_sheet(headings=WRITTEN_ORDER_HEADINGS, rows=rows))
    assert data["columns"] == ["tt_buy", "tt_sell", "bill_sell", "cn_buy"]
    assert data["figuresMatchedByOrder"] is True
    assert data["currencies"][2]["rates"] == {"tt_buy": 109.21, "tt_sell": 111.59, "bill_sell": 109.12,
                                              "cn_buy": 111.82}


NO_TEXT = ("No text layer: every page of this PDF is drawn as shapes or images, with no text to read, so it cannot be "
           "read as an SBI forex card rate sheet without OCR")


@pytest.mark.parametrize("data, kind, message", [
    (scanned_sheet(), "invalid_format", "Invalid Format: " + NO_TEXT),
    (forex_sheet(title="STATE BANK OF INDIA RATES"), "invalid_format",
     "Invalid Format: Not an SBI forex card rate sheet: no rate card title found"),
    (forex_sheet(date_text=None), "parse_error", "Parse Error: SBI forex card rate sheet prints no date"),
    (forex_sheet(date_text="05/03/2025", creation_date=None), "parse_error",
     "Parse Error: SBI forex card rate sheet prints '05/03/2025', which is 2025-03-05 or 2025-05-03 and nothing in "
     "the file says which"),
    (forex_sheet(date_text="31/02/2025"), "parse_error",
     "Parse Error: SBI forex card rate sheet prints a date that is not a real day"),
    (forex_sheet(date_text="05-03/2025"), "parse_error",
     "Parse Error: SBI forex card rate sheet prints an unreadable date"),
    (forex_sheet(band=SMALL_BAND), "parse_error", "Parse Error: SBI forex card rate sheet has no reference rates table"),
    (forex_sheet(headings=[["TT BUY"], ["TT SELL"], ["TT BUY"], ["BILL SELL"]] + HEADINGS[4:]), "parse_error",
     "Parse Error: SBI forex card rate sheet prints the column 'tt_buy' twice"),
    (forex_sheet(headings=[["T.T. BUY"]] + HEADINGS[1:]), "parse_error",
     "Parse Error: SBI forex card rate sheet has no TT BUY column heading"),
    (forex_sheet(per_hundred_note=None), "parse_error",
     "Parse Error: SBI forex card rate sheet does not say which currencies are quoted per hundred units"),
    (forex_sheet(per_hundred_note="JAPANESE YEN (JPY) is quoted in terms of 1000 fc units"), "parse_error",
     "Parse Error: SBI forex card rate sheet quotes some currencies per 1000 units, which is not a size this reads"),
    (forex_sheet(rows=ROWS[:2] + [("EURO", "EUR", ROWS[1][2][:7])]), "parse_error",
     "Parse Error: SBI forex card rate sheet prints 7 EUR figures across 8 columns"),
    (forex_sheet(rows=[]), "parse_error", "Parse Error: SBI forex card rate sheet quotes no currencies"),
])
def test_errors(data, kind, message):
    error = parse_error(data, **{"as": FORMAT})
    assert (error.kind, str(error)) == (kind, message)


def test_a_password_for_an_open_sheet_is_wrong():
    assert parse_error(forex_sheet(), password="").kind == "incorrect_password"


# The sheets State Bank of India published. For each: the date and publication time, the
# columns, the currency codes in row order, and a few rows checked against the printed sheet.
REAL = {
    "sbi_forex_2020-01-04_two_tables_tc_columns.pdf": {
        # 1/4/2020 reads both ways; the document's creation date settles it as 4 January.
        "date": ist(2020, 1, 4), "published": ist(2020, 1, 4, 9, 30),
        "columns": ["tt_buy", "tt_sell", "bill_buy", "bill_sell", "tc_buy", "tc_sell", "cn_buy", "cn_sell", "pc_buy"],
        "codes": "USD EUR GBP JPY CHF AUD NZD CAD SGD HKD DKK NOK SEK BHD KWD AED SAR ZAR CNY OMR QAR MYR THB PKR BDT "
                 "TRY KRW",
        # The reference table is the second one, on page 2.
        "rows": {
            "USD": ("UNITED STATES DOLLAR", 1, {"bill_buy": 71.29, "bill_sell": 72.34, "tc_buy": 70.7,
                                                "tc_sell": 72.55, "cn_buy": 70.4, "cn_sell": 72.7, "pc_buy": 71.24}),
            "JPY": ("JAPANESE YEN", 100, {"bill_buy": 65.49, "bill_sell": 67.39, "tc_buy": 64.9, "tc_sell": 67.6,
                                          "cn_buy": 62.4, "cn_sell": 69.8, "pc_buy": 65.44}),
            "OMR": ("OMANI RIYAL", 1, {"cn_buy": 176.45, "cn_sell": 194.7}),
            "KRW": ("KOREAN WON", 100, {"bill_buy": 5.99, "bill_sell": 6.34}),
        },
    },
    "sbi_forex_2023-05-11_ftc_columns.pdf": {
        "date": ist(2023, 5, 11), "published": ist(2023, 5, 11, 9, 15),
        "columns": ["tt_buy", "tt_sell", "bill_buy", "bill_sell", "ftc_buy", "ftc_sell", "cn_buy", "cn_sell",
                    "pc_buy"],
        "codes": "USD EUR GBP JPY CHF AUD NZD CAD SGD HKD DKK NOK SEK BHD KWD AED SAR ZAR CNY OMR QAR MYR THB PKR BDT "
                 "TRY KRW",
        "rows": {
            "GBP": ("GREAT BRITAIN POUND", 1, {"tt_buy": 102.3, "tt_sell": 104.69, "bill_buy": 102.23,
                                               "bill_sell": 104.89, "ftc_buy": 102.23, "ftc_sell": 104.89,
                                               "cn_buy": 100.85, "cn_sell": 105.45, "pc_buy": 102.15}),
            "KWD": ("KUWAITI DINAR", 1, {"tt_buy": 260.92, "tt_sell": 274.59, "bill_buy": 260.73, "bill_sell": 275.12,
                                         "cn_buy": 253.5, "cn_sell": 279.25, "pc_buy": 260.53}),
            "THB": ("THAI BAHT", 100, {"cn_buy": 230.05, "cn_sell": 254.25}),
        },
    },
    "sbi_forex_2024-08-30_six_pages_travel_card_cols.pdf": {
        "date": ist(2024, 8, 30), "published": ist(2024, 8, 30, 9, 20),
        # PC BUY is printed on page 4, the right-hand part of the table of page 1.
        "columns": COLUMNS + ["pc_buy"],
        "codes": "USD AED AUD BDT BHD CAD CHF CNY DKK EUR GBP HKD JPY KES KRW KWD LKR MYR NOK NZD OMR PKR QAR RUB SAR "
                 "SEK SGD THB TRY ZAR",
        "rows": {
            "USD": ("UNITED STATES DOLLAR", 1, dict(zip(COLUMNS + ["pc_buy"], [
                83.44, 84.29, 83.37, 84.46, 83.37, 84.46, 82.4, 84.75, 83.37]))),
            "BHD": ("BAHRAINI DINAR", 1, {"tt_buy": 215.53, "tt_sell": 229.89, "bill_buy": 215.34,
                                          "bill_sell": 230.35, "cn_buy": 209.6, "cn_sell": 233.35, "pc_buy": 215.34}),
            "KES": ("KENYAN SHILLING", 1, {}),
            "ZAR": ("SOUTH AFRICAN RAND", 1, {"tt_buy": 4.6, "tt_sell": 4.85, "bill_buy": 4.6, "bill_sell": 4.86,
                                              "cn_buy": 4.4, "cn_sell": 4.95, "pc_buy": 4.6}),
        },
    },
    "sbi_forex_2025-01-20_single_page_slash_date.pdf": {
        # 20/01/2025 reads only day first.
        "date": ist(2025, 1, 20), "published": ist(2025, 1, 20, 9, 28),
        "columns": COLUMNS,
        "codes": "USD AED AUD BDT BHD CAD CHF CNY DKK EUR GBP HKD JPY KES KRW KWD LKR MYR NOK NZD OMR PKR QAR RUB SAR "
                 "SEK SGD THB TRY ZAR",
        "rows": {
            "USD": ("UNITED STATES DOLLAR", 1, dict(zip(COLUMNS, [
                86.1, 86.95, 86.03, 87.12, 86.03, 87.12, 85, 87.45]))),
            "KWD": ("KUWAITI DINAR", 1, {"tt_buy": 273.1, "tt_sell": 288, "bill_buy": 272.89, "bill_sell": 288.56,
                                         "cn_buy": 265.6, "cn_sell": 292.3}),
            "THB": ("THAI BAHT", 100, {"cn_buy": 238.2, "cn_sell": 262.7}),
        },
    },
    "sbi_forex_2026-08-21_state_bank_of_india_title.pdf": {
        "date": ist(2026, 8, 21), "published": ist(2026, 8, 21, 9, 8),
        "columns": COLUMNS,
        "codes": "USD AED AUD BDT BHD CAD CHF CNY DKK EUR GBP HKD JPY KES KRW KWD LKR MYR NOK NZD OMR PKR QAR RUB SAR "
                 "SEK SGD THB TRY ZAR",
        "rows": {
            # Printed close together (240.4 267.82) but apart enough to stay two figures.
            "BHD": ("BAHRAINI DINAR", 1, dict(zip(COLUMNS, [
                240.4, 267.82, 240.26, 268.3, 240.26, 268.3, 233.9, 271.85]))),
            "EUR": ("EURO", 1, dict(zip(COLUMNS, [110.6, 113.33, 110.53, 113.53, 110.53, 113.53, 109, 113.95]))),
            "THB": ("THAI BAHT", 100, dict(zip(COLUMNS, [260, 300, 285, 300, 285, 300, 247.7, 306.8]))),
            "MYR": ("MALAYSIAN RINGGIT", 1, {"bill_buy": 23.39, "bill_sell": 23.68, "cn_buy": 22.3, "cn_sell": 24.9}),
        },
    },
}


@pytest.mark.parametrize("name", sorted(REAL))
def test_real_sheet(samples, name):
    expected = REAL[name]
    result = kavlo.parse((samples / "sbi-forex-pdf" / name).read_bytes(), filename=name)
    assert result["detection"]["format"] == FORMAT
    data = result["data"]
    assert data["date"] == expected["date"]
    assert data["publishedAt"] == expected["published"]
    assert data["columns"] == expected["columns"]
    assert "figuresMatchedByOrder" not in data
    assert [row["currency"] for row in data["currencies"]] == expected["codes"].split()
    by_code = {row["currency"]: row for row in data["currencies"]}
    for code, (row_name, unit, row_rates) in expected["rows"].items():
        assert by_code[code] == {"currency": code, "name": row_name, "unit": unit, "rates": row_rates}
    for row in data["currencies"]:
        assert set(row["rates"]) <= set(data["columns"])
        assert row["unit"] == (100 if row["currency"] in ("JPY", "THB", "KRW") else 1)


def test_real_sheet_without_a_text_layer(samples):
    data = (samples / "sbi-forex-pdf" / "sbi_forex_2024-09-06_no_text_layer_vector_outlines.pdf").read_bytes()
    error = parse_error(data, **{"as": FORMAT})
    assert (error.kind, str(error)) == ("invalid_format", "Invalid Format: " + NO_TEXT)
    # Nothing on its pages names the format, so detection alone does not take it for a rate
    # sheet; it says why nothing could.
    error = parse_error(data)
    assert (error.kind, str(error)) == ("unrecognized_format", NO_TEXT_LAYER)


NO_TEXT_LAYER = ("Unrecognized statement format (pdf file): the PDF has no text layer (its pages are images or "
                 "outlines), so it needs OCR before it can be read")


def test_pdf_without_text_says_it_needs_ocr():
    from reportlab.pdfgen import canvas

    with pytest.raises(kavlo.KavloParseError) as info:
        kavlo.detect(scanned_sheet())
    assert (info.value.kind, str(info.value)) == ("unrecognized_format", NO_TEXT_LAYER)

    # A PDF with text that no reader knows keeps the plain message.
    written = io.BytesIO()
    c = canvas.Canvas(written)
    c.drawString(72, 700, "Dear customer, your card is on its way.")
    c.save()
    error = parse_error(written.getvalue())
    assert (error.kind, str(error)) == ("unrecognized_format", "Unrecognized statement format (pdf file)")
