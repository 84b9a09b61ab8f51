"""Writing bank statement rows as the workbooks banks export, shared by the bank builders."""
import io
import re
import zipfile
from decimal import Decimal


def write_xls(rows, sheet_name="Sheet1"):
    """A legacy Excel workbook with one sheet; None leaves a cell empty, a Decimal is a number."""
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet(sheet_name)
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is None:
                continue
            sheet.write(r, c, float(value) if isinstance(value, Decimal) else value)
    out = io.BytesIO()
    book.save(out)
    return out.getvalue()


def sheetless_workbook():
    """An xlsx whose workbook part lists no sheet at all."""
    import openpyxl

    saved = io.BytesIO()
    openpyxl.Workbook().save(saved)
    source = zipfile.ZipFile(io.BytesIO(saved.getvalue()))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as target:
        for name in source.namelist():
            data = source.read(name)
            if name == "xl/workbook.xml":
                data = re.sub(rb"<sheet [^>]*/>", b"", data)
            target.writestr(name, data)
    return out.getvalue()
