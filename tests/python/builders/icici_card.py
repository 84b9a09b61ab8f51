"""ICICI Bank credit card statements in both shapes: the legacy Excel workbook (labels in
columns A and I, values four columns to their right, then the transaction table) and the CSV
text (preamble, fixed seven-column table, card-number lines)."""
from builders.card_sheets import xls_bytes

WORKBOOK_FILE_NAME = "CCStatement_Past15-03-2024.xls"
CSV_FILE_NAME = "CCStatement_Mar2024.csv"


def labels(left, left_value, right=None, right_value=None):
    row = [None] * 13
    row[0], row[4] = left, left_value
    if right:
        row[8], row[12] = right, right_value
    return row


def transaction(date, details, amount, points=None):
    row = [None] * 13
    row[0], row[4], row[8], row[12] = date, details, amount, points
    return row


def header_rows():
    return [
        ["ICICI Bank Credit Card Statement"],
        [],
        labels("Card Holder Name", "ASHA RAO", "Statement Date", "15/03/2024"),
        labels("Card Number", "4315XXXXXXXX7788", "Payment Due Date", "04/04/2024"),
        labels("Total Credit Limit", "INR 2,00,000.00", "Total Cash Limit", "INR 80,000.00"),
        labels("Available Credit Limit", "INR 1,96,800.00", "Statement Period", "16/02/2024 TO 15/03/2024"),
        labels("Previous Balance", "INR 5,000.00", "Payments and Other Credits", "INR 5,000.00"),
        labels("Purchases and Other Charges", "INR 3,200.00", "Total Amount Due", "INR 3,200.00"),
        labels("Minimum Amount Due", "INR 160.00"),
        [],
    ]


def transaction_rows():
    return [
        transaction("Transaction Date", "Transaction Details", "Amount (in Rs)", "Reward Points"),
        transaction("03/03/2024", "SWIGGY BANGALORE", "2,000.00 Dr.", "20"),
        transaction("16/02/2024", "BBPS PAYMENT RECEIVED", "5,000.00 Cr.", "0"),
        transaction("20/02/2024", "AMAZON PAY INDIA", "INR 1,200.00 Dr.", "12"),
    ]


def workbook_rows():
    return header_rows() + transaction_rows()


def build_workbook(rows=None):
    return xls_bytes(workbook_rows() if rows is None else rows, "CCLastStatement")


CSV_HEADING = ('"Date","Sr.No.","Transaction Details","Reward Point Header","Intl.Amount","Amount(in Rs)",'
               '"BillingAmountSign"')


def csv_lines():
    return [
        '"Accountno:","0000000017020131"',
        '"Customer Name:","MR. ASHA  RAO"',
        '"Address:","FLAT 4, SUNRISE APARTMENTS   MG ROAD PUNE"',
        '',
        '',
        '"Transaction Details:"',
        CSV_HEADING,
        '"4315XXXXXXXX7788"',
        '"05/03/2024","7260001","SWIGGY BANGALORE","12","0","1,250.00",""',
        '"01/03/2024","7260002","BBPS PAYMENT RECEIVED","0","0","5,000.00","CR"',
        '"5243XXXXXXXX9876"',
        '"07/03/2024","7260003","AMAZON PAY INDIA","40","0","4,000.00",""',
        '',
        '',
        '"MESSAGE Details:"',
        '"SRNO,LAST_UPD_DT,MESSAGE"',
        '"1","2018-07-05 00:00:00.0","Safe Banking Tips"',
    ]


def build_csv(lines=None):
    return ("\r\n".join(csv_lines() if lines is None else lines) + "\r\n").encode("utf-8")
