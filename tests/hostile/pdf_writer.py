"""PDF files written object by object, so that every part a reader trusts (lengths, the
cross-reference section, object streams, filters) can be made to lie.

A `Pdf` holds numbered objects as raw bytes; `build` lays them out with a classic
cross-reference table, a cross-reference stream, or none at all."""
import functools
import zlib

HELVETICA = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"


def deflate(data):
    return zlib.compress(data, 9)


@functools.lru_cache(maxsize=None)
def deflate_repeated(piece, total):
    """`piece` repeated to `total` bytes, deflated in chunks so that a bomb of hundreds of
    megabytes is written without holding it."""
    packer = zlib.compressobj(9)
    chunk = piece * max(1, (1 << 20) // len(piece))
    out = []
    left = total // len(piece) * len(piece)
    while left > 0:
        part = chunk[:left]
        out.append(packer.compress(part))
        left -= len(part)
    out.append(packer.flush())
    return b"".join(out)


def stream(entries, data, length=None):
    """A stream object's body: its dictionary (without /Length) and its bytes. `length` may lie."""
    declared = len(data) if length is None else length
    return b"<< " + entries + b" /Length %d >>\nstream\n" % declared + data + b"\nendstream"


def text_content(lines, font=b"F1", size=10):
    """Content that shows each (x, y, text) with one font."""
    ops = [b"BT /%s %d Tf" % (font, size)]
    for x, y, text in lines:
        escaped = text.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
        ops.append(b"1 0 0 1 %d %d Tm (%s) Tj" % (x, y, escaped))
    ops.append(b"ET")
    return b"\n".join(ops)


class Pdf:
    def __init__(self):
        self.objects = {}

    def add(self, body, number=None):
        if number is None:
            number = max(self.objects, default=0) + 1
        self.objects[number] = body
        return number

    def reserve(self):
        return self.add(b"null")

    def ref(self, number):
        return b"%d 0 R" % number

    def build(self, root, xref="table", trailer=b"", size=None, header=b"%PDF-1.7"):
        """The file. xref is "table", "stream" (a cross-reference stream object) or "none"."""
        out = bytearray(header + b"\n%\xe2\xe3\xcf\xd3\n")
        offsets = {}
        for number in sorted(self.objects):
            offsets[number] = len(out)
            out += b"%d 0 obj\n" % number + self.objects[number] + b"\nendobj\n"
        count = (max(offsets) + 1) if offsets else 1
        declared = count if size is None else size
        if xref == "table":
            start = len(out)
            out += b"xref\n0 %d\n0000000000 65535 f \n" % count
            for number in range(1, count):
                if number in offsets:
                    out += b"%010d 00000 n \n" % offsets[number]
                else:
                    out += b"0000000000 00000 f \n"
            out += b"trailer\n<< /Size %d /Root %s %s >>\nstartxref\n%d\n%%%%EOF\n" % (
                declared, self.ref(root), trailer, start)
        elif xref == "stream":
            number = count
            offsets[number] = len(out)
            rows = [b"\x00\x00\x00\x00\xff\xff"]
            for n in range(1, number + 1):
                rows.append(b"\x01" + offsets.get(n, 0).to_bytes(4, "big") + b"\x00" if n in offsets
                            else b"\x00\x00\x00\x00\x00\x00")
            data = b"".join(rows)
            body = stream(b"/Type /XRef /Size %d /W [1 4 1] /Root %s %s" % (
                max(declared, number + 1), self.ref(root), trailer), data)
            out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
            out += b"startxref\n%d\n%%%%EOF\n" % offsets[number]
        else:
            out += b"trailer\n<< /Size %d /Root %s %s >>\n%%%%EOF\n" % (declared, self.ref(root), trailer)
        return bytes(out)


def one_page(content, resources=b"<< /Font << /F1 %s >> >>", extra=None, page_entries=b""):
    """A document of one A4 page with this content and resources ("%s" in them is filled with
    a Helvetica font reference). The content is bytes, a finished stream body (starting with
    "<<"), or a list of those drawn one after another. `extra(pdf)` may add objects and return
    a dict of names to fill into the resources."""
    pdf = Pdf()
    catalog = pdf.reserve()
    pages = pdf.reserve()
    font = pdf.add(HELVETICA)
    parts = content if isinstance(content, list) else [content]
    refs = [pdf.ref(pdf.add(part if part.startswith(b"<<") else stream(b"", part))) for part in parts]
    contents = refs[0] if len(refs) == 1 else b"[" + b" ".join(refs) + b"]"
    fill = {b"%s": pdf.ref(font)}
    if extra:
        fill.update(extra(pdf))
    for key, value in fill.items():
        resources = resources.replace(key, value)
    page = pdf.add(b"<< /Type /Page /Parent %s /MediaBox [0 0 595 842] /Resources %s /Contents %s %s >>" % (
        pdf.ref(pages), resources, contents, page_entries))
    pdf.objects[pages] = b"<< /Type /Pages /Kids [%s] /Count 1 >>" % pdf.ref(page)
    pdf.objects[catalog] = b"<< /Type /Catalog /Pages %s >>" % pdf.ref(pages)
    return pdf, catalog


def object_stream(objects):
    """An object stream body holding {number: body} and its decoded length."""
    header, data = [], bytearray()
    for number, body in objects.items():
        header.append(b"%d %d" % (number, len(data)))
        data += body + b" "
    head = b" ".join(header) + b" "
    decoded = head + bytes(data)
    return stream(b"/Type /ObjStm /N %d /First %d /Filter /FlateDecode" % (len(objects), len(head)),
                  deflate(decoded)), len(decoded)


def build_with_object_streams(loose, packed, root, per_stream=None):
    """A file whose `packed` objects ({number: body}) sit in object streams, reached through a
    cross-reference stream, beside the `loose` ones ({number: body})."""
    numbers = sorted(packed)
    per_stream = per_stream or len(numbers) or 1
    groups = [numbers[i:i + per_stream] for i in range(0, len(numbers), per_stream)]
    next_number = max(list(loose) + numbers, default=0) + 1
    containers = {}
    where = {}
    for group in groups:
        body, _ = object_stream({n: packed[n] for n in group})
        containers[next_number] = body
        for index, n in enumerate(group):
            where[n] = (next_number, index)
        next_number += 1
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(list(loose) + list(containers)):
        offsets[number] = len(out)
        body = loose.get(number, containers.get(number))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref_number = next_number
    offsets[xref_number] = len(out)
    rows = [b"\x00" + (0).to_bytes(4, "big") + b"\x00\x00\xff\xff"]
    for n in range(1, xref_number + 1):
        if n in offsets:
            rows.append(b"\x01" + offsets[n].to_bytes(4, "big") + b"\x00" * 4)
        elif n in where:
            container, index = where[n]
            rows.append(b"\x02" + container.to_bytes(4, "big") + index.to_bytes(4, "big"))
        else:
            rows.append(b"\x00" * 9)
    data = deflate(b"".join(rows))
    body = stream(b"/Type /XRef /Size %d /W [1 4 4] /Root %d 0 R /Filter /FlateDecode" % (xref_number + 1, root), data)
    out += b"%d 0 obj\n" % xref_number + body + b"\nendobj\nstartxref\n%d\n%%%%EOF\n" % offsets[xref_number]
    return bytes(out)
