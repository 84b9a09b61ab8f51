"""Statements that are not hostile in shape: large valid ones (which may use time and memory
in proportion to their size), and small ones whose figures cannot be what they claim (a day
that does not exist, an amount of hundreds of digits)."""
import datetime
import pathlib
import sys
from decimal import Decimal

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT / "tests" / "python")]

from builders import cams, hdfc_bank, ibkr, sbi_statement  # noqa: E402

HUGE = "9" * 400


def hdfc_large(count=50_000):
    return hdfc_bank.large(count)


def ibkr_large(count=50_000):
    start = datetime.datetime(2024, 1, 2, 10, 0, 0)
    trades = [ibkr.Trade("AAPL", (start + datetime.timedelta(minutes=7 * i)).strftime("%Y-%m-%d, %H:%M:%S"), "1",
                         "100.00", "-100.00", "-1.00") for i in range(count)]
    positions = [ibkr.Position("AAPL", str(count + 12), "0", "130.50", "0")]
    return ibkr.activity_statement(trades=trades, positions=positions)


def icici_csv_large(count=200_000):
    head = (b'"Accountno:","0000000017020131"\n"Customer Name:","MR John Doe"\n"Transaction Details:"\n'
            b'"Date","Sr.No.","Transaction Details","Reward Point Header","Intl.Amount","Amount(in Rs)",'
            b'"BillingAmountSign"\n"0049XXXXXXXX4939"\n')
    rows = b"".join(b'"%02d/03/2023","72600%05d","SWIGGY Bengaluru IN","1","0","%d.50",""\n' % (1 + i % 28, i, i % 900)
                    for i in range(count))
    return head + rows


def sbi_large(count=3000):
    balance = Decimal("49000.00")
    txns = []
    for i in range(count):
        amount = Decimal(10 + i % 90)
        balance -= amount
        txns.append(sbi_statement.Txn(f"{1 + i % 28:02d}/04/2024", [f"TRANSFER TO UPI/DR/{i:012d}/", "SHOP"],
                                      debit=f"{amount:,.2f}", balance=f"{balance:,.2f}"))
    st = sbi_statement.Statement(txns, summary=None, per_page=25)
    return sbi_statement.build(st)


def cams_large():
    return cams.render(cams.large_statement())


def sbi_impossible_values():
    txns = sbi_statement.sample_transactions()
    txns[0].date = "31/02/0000"
    txns[1].debit = HUGE
    txns[1].credit = "-"
    txns[2].balance = HUGE
    return sbi_statement.build(sbi_statement.Statement(txns))


def hdfc_impossible_values():
    txns = hdfc_bank.sample_transactions()
    txns[0].date = "31/02/00"
    txns[1].withdrawal = HUGE
    return hdfc_bank.build(hdfc_bank.Statement(txns))


def icici_csv_impossible_values():
    return (b'"Accountno:","0000000017020131"\n"Customer Name:","MR John Doe"\n"Transaction Details:"\n'
            b'"Date","Sr.No.","Transaction Details","Reward Point Header","Intl.Amount","Amount(in Rs)",'
            b'"BillingAmountSign"\n"0049XXXXXXXX4939"\n'
            b'"01/03/2023","1","SHOP","1","0","' + HUGE.encode() + b'",""\n')


LARGE = [(hdfc_large, "ba-hdfc"), (ibkr_large, "is-ibkr"), (icici_csv_large, "cc-icici"), (sbi_large, "ba-sbi"),
         (cams_large, "mf-cams")]
IMPOSSIBLE = [(sbi_impossible_values, "ba-sbi"), (hdfc_impossible_values, "ba-hdfc"),
              (icici_csv_impossible_values, "cc-icici")]


def statements():
    """(category, name, stated format, bytes, valid)."""
    for make, format_id in LARGE:
        yield "large-valid", make.__name__, format_id, make(), True
    for make, format_id in IMPOSSIBLE:
        yield "impossible-values", make.__name__, format_id, make(), False
