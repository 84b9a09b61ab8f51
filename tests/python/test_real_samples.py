"""Every real sample beside the repository gives a statement with something in it, or a clear
error: none comes back as an empty statement that "passed"."""
import pytest

import kavlo

# file -> the format read, or the kind of the error raised
OUTCOMES = {
    "bank-xls/icici_detailed_statement_opTransactionHistory_anonymised.xls": "ba-icici",
    "bank-xls/sbi_account_statement_trimmed_paisa.xlsx": "ba-sbi",  # the table alone, trimmed
    "card-csv/hdfc_credit_card_tilde_delimited_anonymised.csv": "unrecognized_format",
    "card-csv/icici_credit_card_anonymised_khuzema.csv": "cc-icici",
    "card-csv/icici_credit_card_monthly_paisa.csv": "cc-icici",
    "cas-pdf/synthetic_cams_cas_reportlab_mockup_finsathi.pdf": "parse_error",
    "cas-pdf/synthetic_cams_cas_reportlab_mockup_moneymitra.pdf": "parse_error",
    "ibkr-csv/custom_statement_trades_forex_dividends_ils.csv": "is-ibkr",
    "ibkr-csv/lynx_activity_fii_cfds_eur.csv": "is-ibkr",
    "ibkr-csv/realized_summary_pln_base_options_forex.csv": "is-ibkr",
    "ibkr-csv/russian_locale_full_activity_2021_rub.csv": "parse_error",
    "ibkr-csv/synthetic_full_activity_2024_usd.csv": "is-ibkr",
    "ibkr-csv/trades_only_multi_account_closedlots_sek_usd.csv": "is-ibkr",
    "sbi-forex-pdf/sbi_forex_2020-01-04_two_tables_tc_columns.pdf": "rt-sbi-forex-card",
    "sbi-forex-pdf/sbi_forex_2023-05-11_ftc_columns.pdf": "rt-sbi-forex-card",
    "sbi-forex-pdf/sbi_forex_2024-08-30_six_pages_travel_card_cols.pdf": "rt-sbi-forex-card",
    "sbi-forex-pdf/sbi_forex_2024-09-06_no_text_layer_vector_outlines.pdf": "unrecognized_format",
    "sbi-forex-pdf/sbi_forex_2025-01-20_single_page_slash_date.pdf": "rt-sbi-forex-card",
    "sbi-forex-pdf/sbi_forex_2026-08-21_state_bank_of_india_title.pdf": "rt-sbi-forex-card",
}


def holds_something(data):
    lists = [data.get("transactions", {}).get("transaction", []), data.get("currencies", [])]
    summary = data.get("summary", {})
    lists.append(summary.get("investment", {}).get("holdings", {}).get("holding", []))
    return bool(data.get("maskedAccNumber")) or any(lists)


def test_every_sample_is_listed(samples):
    found = sorted(str(p.relative_to(samples)) for p in samples.rglob("*") if p.is_file() and p.suffix != ".md")
    assert found == sorted(OUTCOMES)


@pytest.mark.parametrize("name", sorted(OUTCOMES))
def test_a_sample_parses_with_content_or_fails_clearly(samples, name):
    data = (samples / name).read_bytes()
    expected = OUTCOMES[name]
    if expected in {row["id"] for row in kavlo.formats()}:
        result = kavlo.parse(data, filename=name.split("/")[-1])
        assert result["format"] == expected
        assert holds_something(result["data"])
    else:
        with pytest.raises(kavlo.KavloParseError) as error:
            kavlo.parse(data, filename=name.split("/")[-1])
        assert error.value.kind == expected
