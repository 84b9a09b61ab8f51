"""A State Bank of India forex card rate sheet, generated on the spot."""
from builders.sbi_forex import forex_sheet


def samples():
    return [{"title": "SBI forex card rate sheet (PDF)", "data": forex_sheet(), "kwargs": {"filename": "FOREX_CARD_RATES.pdf"}}]
