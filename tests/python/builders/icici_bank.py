"""ICICI Bank "DETAILED STATEMENT" as internet banking exports it (legacy Excel).

Eight columns: the title, the search criteria with one "Account Number" row per holder
("<number> (INR) - <name>" in the third cell), the "S No." table whose figures the bank writes
as text ("824.00", "0.0") except the odd balance written as a number, remarks that wrap onto
rows with an empty first cell, and the "Legends Used in Account Statement" block.
"""
from dataclasses import dataclass, field
from decimal import Decimal

from builders.bank_workbooks import write_xls


@dataclass
class Txn:
    date: str            # "01/04/2024"; written as both value and transaction date
    remarks: str
    withdrawal: str      # text as the bank writes it ("0.0" for none)
    deposit: str
    balance: str
    cheque: str = "-"
    wrapped: list = field(default_factory=list)  # remark pieces on the following rows


HEADING = ["S No.", "Value Date", "Transaction Date", "Cheque Number", "Transaction Remarks",
           "Withdrawal Amount (INR )", "Deposit Amount (INR )", "Balance (INR )"]
LEGENDS = ["1. BBPS - Bharat Bill Payment Service", "2. BIL - Internet Bill payment or funds transfer to Third party",
           "3. IMPS - Immediate Payment Service", "4. MMT - Mobile Money Transfer (Insta FT - IMPS)",
           "5. NEFT - National Electronics Funds Transfer System (Other Bank Fund transfer)",
           "6. VPS / IPS - Debit card transaction"]


@dataclass
class Statement:
    transactions: list
    holders: list = field(default_factory=lambda: [("001234567890", "ASHA RAO")])
    period: tuple = ("01/04/2024", "30/04/2024")
    numeric_balance_rows: tuple = (0,)  # transactions whose balance the bank writes as a number
    rows_before_table: list = field(default_factory=list)
    rows_after_legend: list = field(default_factory=list)
    account_cell: str = "{number} (INR) - {name}"  # how the account row writes number and name


def _row(*cells):
    return list(cells) + [None] * (8 - len(cells))


def build_rows(s):
    rows = [_row("DETAILED STATEMENT"), _row("Search")]
    for number, name in s.holders:
        rows.append(_row("Account Number", None, s.account_cell.format(number=number, name=name)))
    rows += [_row("Transaction Date from", None, s.period[0], "to", s.period[1]),
             _row("Transaction Period", None, "Custom"), _row("Advanced Search"),
             _row("Amount from", None, "NA", "to", "NA"), _row("Cheque number from", None, "NA", "to", "NA"),
             _row("Transaction remarks", None, "NA"), _row("Transaction type", None, "All")]
    rows += [_row(*cells) for cells in s.rows_before_table]
    rows += [_row(f"Transactions List -  {s.holders[0][1] if s.holders else ''}"), HEADING]
    for i, t in enumerate(s.transactions):
        balance = Decimal(t.balance) if i in s.numeric_balance_rows else t.balance
        rows.append(_row(str(i + 1), t.date, t.date, t.cheque, t.remarks, t.withdrawal, t.deposit, balance))
        rows += [_row(None, None, None, None, piece) for piece in t.wrapped]
    rows.append(_row("Legends Used in Account Statement"))
    rows += [_row(text) for text in LEGENDS]
    rows += [_row(*cells) for cells in s.rows_after_legend]
    return rows


def build(statement):
    return write_xls(build_rows(statement))


def sample_transactions():
    """A fortnight of a savings account; the 03/04 day is printed out of booking order."""
    return [
        Txn("01/04/2024", "UPI/412345678901/Groceries/rahul@okaxis/AXIS BANK/AXI", "412.50", "0.0", "48587.50"),
        Txn("02/04/2024", "NEFT-ICICN52024040200012345-ACME SOFTWARE PVT LTD", "0.0", "85,000.00", "133587.50"),
        Txn("03/04/2024", "ATM/CASH WDL/MG ROAD BANGALORE", "10000.00", "0.0", "121277.50"),
        Txn("03/04/2024", "VPS/BIGBASKET/", "2310.00", "0.0", "131277.50", wrapped=["BANGALORE/4160"]),
        Txn("10/04/2024", "MMT/IMPS/410512345678/Rent April/RAHUL K/HDFC", "25000.00", "0.0", "96277.50",
            cheque="410512345678"),
        Txn("15/04/2024", "CASH DEP MG ROAD", "0.0", "5000.00", "101277.50"),
        Txn("30/04/2024", "445601012345:Int.Pd:01-04-2024 to 30-04-2024", "0.0", "312.00", "101589.50"),
    ]
