"""Generated credit card statements: HDFC (.xls), ICICI (.xls and CSV) and Axis (.xlsx)."""
from builders import axis_card, hdfc_card, icici_card


def samples():
    return [
        {"title": "HDFC Bank credit card statement (.xls)", "data": hdfc_card.build(),
         "kwargs": {"filename": hdfc_card.FILE_NAME}},
        {"title": "ICICI Bank credit card statement (.xls)", "data": icici_card.build_workbook(),
         "kwargs": {"filename": icici_card.WORKBOOK_FILE_NAME}},
        {"title": "ICICI Bank credit card statement (CSV)", "data": icici_card.build_csv(),
         "kwargs": {"filename": icici_card.CSV_FILE_NAME}},
        {"title": "Axis Bank credit card statement (.xlsx), ReBIT schema", "data": axis_card.build(),
         "kwargs": {"filename": axis_card.FILE_NAME, "schema": "rebit"}},
    ]
