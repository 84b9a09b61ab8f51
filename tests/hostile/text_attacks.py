"""Hostile CSV text for the two CSV readers (the ICICI card CSV and the broker's activity
statement): lines of millions of fields, fields of tens of megabytes, quotes that never close,
millions of records, and bytes that are no UTF-8 far into the file. (Long valid statements are
in statements.py.)

`attacks()` yields (category, name, stated format, bytes)."""
MB = 1 << 20

ICICI_HEAD = (b'"Accountno:","0000000017020131"\n"Customer Name:","MR John Doe"\n"Transaction Details:"\n'
              b'"Date","Sr.No.","Transaction Details","Reward Point Header","Intl.Amount","Amount(in Rs)",'
              b'"BillingAmountSign"\n"0049XXXXXXXX4939"\n'
              b'"01/03/2023","7260000000","WWW AMAZON IN","1","0","165.72",""\n')
IBKR_HEAD = (b"Statement,Header,Field Name,Field Value\nStatement,Data,Title,Activity Statement\n"
             b'Statement,Data,Period,"January 1, 2024 - December 31, 2024"\n'
             b"Account Information,Header,Field Name,Field Value\nAccount Information,Data,Name,Jane Q Investor\n"
             b"Trades,Header,DataDiscriminator,Asset Category,Currency,Symbol,Date/Time,Quantity,T. Price,"
             b"Proceeds,Comm/Fee,Basis,Realized P/L,Code\n")
HEADS = {"cc-icici": ICICI_HEAD, "is-ibkr": IBKR_HEAD}


def line_of_commas(head, size=50 * MB):
    return head + b"," * size + b"\n"


def line_of_quoted_fields(head, size=50 * MB):
    return head + b'"",' * (size // 3) + b"\n"


def giant_field(head, size=40 * MB):
    return head + b'"01/03/2023","1","' + b"x" * size + b'","1","0","1.00",""\n'


def unclosed_quote(head, size=40 * MB):
    return head + b'"01/03/2023","' + b"y" * size


def many_records(head, count=4_000_000):
    return head + b"a,b\n" * count


def late_invalid_utf8(head, size=10 * MB):
    return head + b"a,b\n" * (size // 4) + b"\xff\xfe bad"


def blank_lines(head, size=20 * MB):
    return head + b"\r\n" * (size // 2)


def nul_bytes(head, size=10 * MB):
    return head + b"\x00" * size


MAKERS = [line_of_commas, line_of_quoted_fields, giant_field, unclosed_quote, many_records, late_invalid_utf8,
          blank_lines, nul_bytes]


def attacks():
    for format_id, head in HEADS.items():
        for make in MAKERS:
            yield "csv", f"{make.__name__}-{format_id}", format_id, make(head)
