"""Hostile PDFs, by the layer they attack: filters, cross-reference data, object streams,
fonts, CMaps, the page tree, content streams, predictors and glyph texts. Each is small on disk
and asks a reader for far more than it holds.

`attacks()` yields (category, name, stated format, bytes)."""
from pdf_writer import (HELVETICA, Pdf, build_with_object_streams, deflate, deflate_repeated, object_stream,
                        one_page, stream, text_content)

MB = 1 << 20
# Text that makes detection take a document for each PDF format, so that its reader runs too.
FOREX_FRONT = [(40, 800, b"SBI FOREX CARD RATES"), (40, 780, b"USD/INR 83.10 83.90"),
               (40, 760, b"To be used as reference rates")]
SBI_FRONT = [(40, 800, b"STATE BANK OF INDIA"), (40, 780, b"Account Number : 12345678901"),
             (40, 760, b"IFSC Code : SBIN0001234"), (40, 740, b"Branch Name : MG ROAD")]
CAMS_FRONT = [(40, 800, b"Consolidated Account Statement"), (40, 780, b"CAMS Folio No: 123/45")]
FRONTS = {"rt-sbi-forex-card": FOREX_FRONT, "ba-sbi": SBI_FRONT, "mf-cams": CAMS_FRONT}


def front(format_id):
    return text_content(FRONTS[format_id]) + b"\n"


def doc(content, **kwargs):
    pdf, root = one_page(content, **kwargs)
    return pdf.build(root)


# --- filters ------------------------------------------------------------------------------

def flate_bomb(format_id, size=512 * MB):
    return doc([front(format_id), stream(b"/Filter /FlateDecode", deflate_repeated(b" ", size))])


def double_flate_bomb(format_id, size=1024 * MB):
    inner = deflate_repeated(b"0 0 m ", size)
    return doc([front(format_id), stream(b"/Filter [/FlateDecode /FlateDecode]", deflate(inner))])


def run_length_bomb(format_id, size=256 * MB):
    # 0x81 repeats the next byte 128 times.
    data = b"\x81 " * (size // 128) + b"\x80"
    return doc([front(format_id), stream(b"/Filter [/FlateDecode /RunLengthDecode]", deflate(data))])


def lzw_bomb(format_id, size=64 * MB):
    return doc([front(format_id), stream(b"/Filter /LZWDecode", lzw_repeated(size))])


def lzw_repeated(size):
    """LZW codes for a run of one byte: each code stands for one more byte than the last, so
    a few kilobytes stand for megabytes."""
    codes, width, next_code, produced, run = [256], 9, 258, 0, 1
    while produced < size and next_code < 4094:
        codes.append(ord("0") if run == 1 else next_code - 1)
        produced += run
        run += 1
        next_code += 1
        if next_code + 1 >= (1 << width) and width < 12:
            width += 1
    while produced < size:
        codes.append(4094 - 1)
        produced += 4000
    codes.append(257)
    bits, nbits, out, width, next_code = 0, 0, bytearray(), 9, 258
    for code in codes:
        bits = (bits << width) | code
        nbits += width
        while nbits >= 8:
            nbits -= 8
            out.append((bits >> nbits) & 0xFF)
        if code not in (256, 257) and next_code < 4096:
            next_code += 1
            if next_code + 1 >= (1 << width) and width < 12:
                width += 1
    if nbits:
        out.append((bits << (8 - nbits)) & 0xFF)
    return bytes(out)


def form_bomb_stream(format_id, size=512 * MB):
    def extra(pdf):
        form = pdf.add(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Filter /FlateDecode",
                              deflate_repeated(b"q Q ", size)))
        return {b"%f": pdf.ref(form)}
    return doc(front(format_id) + b"/X0 Do", resources=b"<< /Font << /F1 %s >> /XObject << /X0 %f >> >>",
               extra=extra)


def cmap_bomb_stream(format_id, size=512 * MB):
    def extra(pdf):
        cmap = pdf.add(stream(b"/Filter /FlateDecode", deflate_repeated(b"% padding\n", size)))
        font = pdf.add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode %s >>" % pdf.ref(cmap))
        return {b"%t": pdf.ref(font)}
    content = text_content([(40, 700, b"abc" * 10)], font=b"T1")
    return doc(front(format_id) + content, resources=b"<< /Font << /F1 %s /T1 %t >> >>", extra=extra)


# --- cross-reference data -----------------------------------------------------------------

def plain_front_objects(format_id):
    """The objects of a one-page document showing the format's front, numbered 1 to 5."""
    content = front(format_id)
    return {
        1: b"<< /Type /Catalog /Pages 2 0 R >>",
        2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
           b"/Contents 5 0 R >>",
        4: HELVETICA,
        5: stream(b"", content),
    }


def with_xref_stream(objects, xref_entries, xref_data, filters=b""):
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    start = len(out)
    number = max(objects) + 1
    out += b"%d 0 obj\n" % number + stream(xref_entries + b" /Root 1 0 R " + filters, xref_data) + b"\nendobj\n"
    out += b"startxref\n%d\n%%%%EOF\n" % start
    return bytes(out)


def xref_deflate_bomb(format_id, size=1024 * MB):
    return with_xref_stream(plain_front_objects(format_id), b"/Type /XRef /Size 7 /W [1 4 1]",
                            deflate_repeated(b"\x00", size), b"/Filter /FlateDecode")


def xref_huge_index(format_id):
    return with_xref_stream(plain_front_objects(format_id), b"/Type /XRef /Size 1000000000 /Index [0 1000000000] "
                            b"/W [1 4 1]", b"\x01\x00\x00\x00\x0a\x00" * 8)


def xref_huge_size(format_id):
    """/Size alone claims a billion objects: without /Index it sets the entries to read."""
    return with_xref_stream(plain_front_objects(format_id), b"/Type /XRef /Size 1000000000 /W [1 4 1]",
                            b"\x01\x00\x00\x00\x0a\x00" * 8)


def xref_huge_widths(format_id):
    return with_xref_stream(plain_front_objects(format_id), b"/Type /XRef /Size 7 /W [4 2000000000 4]",
                            b"\x00" * 64)


def xref_long_w_array(format_id, count=10_000_000):
    data = deflate(b"1 " * count)
    objects = plain_front_objects(format_id)
    objects[6] = stream(b"/Filter /FlateDecode", data)
    return with_xref_stream(objects, b"/Type /XRef /Size 8 /W [" + b"0 " * 200_000 + b"]", b"\x00" * 16)


def trailer_huge_size(format_id):
    objects = plain_front_objects(format_id)
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    return pdf.build(1, size=2_000_000_000)


def broken_xref_many_objects(format_id, count=200_000):
    """No usable cross-reference section: qpdf rebuilds it by scanning for every "n 0 obj"."""
    objects = plain_front_objects(format_id)
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    filler = b"".join(b"%d 0 obj %d endobj\n" % (n, n) for n in range(10, 10 + count))
    data = pdf.build(1, xref="none")
    return data[:-6] + filler + b"%%EOF\n"


def xref_prev_loop(format_id):
    objects = plain_front_objects(format_id)
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    data = pdf.build(1)
    start = data.rindex(b"startxref\n") + len(b"startxref\n")
    offset = int(data[start:data.index(b"\n", start)])
    return data.replace(b"/Root 1 0 R ", b"/Root 1 0 R /Prev %d " % offset, 1)


def object_stream_integers(format_id, count=1_000_000):
    """An object stream of a million small integer objects, decoding to under 8 MB."""
    objects = plain_front_objects(format_id)
    packed = {10 + n: b"0" for n in range(count)}
    return build_with_object_streams(objects, packed, 1)


def object_stream_lying_count(format_id):
    objects = plain_front_objects(format_id)
    body, _ = object_stream({10: b"1", 11: b"2"})
    objects[6] = body.replace(b"/N 2 ", b"/N 1000000000 ")
    pdf = Pdf()
    for number, b in objects.items():
        pdf.add(b, number)
    return pdf.build(1, xref="stream")


def many_object_streams(format_id, count=2000, per=500):
    objects = plain_front_objects(format_id)
    packed = {10 + n: b"[%d 0 0 0 0 0 0 0 0 0]" % n for n in range(count * per)}
    return build_with_object_streams(objects, packed, 1, per_stream=per)


# --- fonts ----------------------------------------------------------------------------------

def font_doc(format_id, font_body, shown=b"abc" * 20, extra_objects=None):
    def extra(pdf):
        fill = {}
        for key, body in (extra_objects or {}).items():
            fill[key] = pdf.ref(pdf.add(body))
        font = font_body
        for key, value in fill.items():
            font = font.replace(key, value)
        return {b"%t": pdf.ref(pdf.add(font))}
    content = front(format_id) + text_content([(40, 600, shown)], font=b"T1")
    return doc(content, resources=b"<< /Font << /F1 %s /T1 %t >> >>", extra=extra)


def huge_widths(format_id, count=1_000_000):
    return font_doc(format_id, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0 /LastChar %d "
                    b"/Widths [" % (count - 1) + b"500 " * count + b"] >>")


def widths_last_char_lie(format_id):
    return font_doc(format_id, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0 "
                    b"/LastChar 2000000000 /Widths [500 500] >>")


def cid_w_ranges(format_id):
    descendant = (b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Adobe) "
                  b"/Ordering (Identity) /Supplement 0 >> /W [0 4000000000 500 " + b"1 [" + b"500 " * 2_000_000
                  + b"]] >>")
    font = b"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [%d] >>"
    return font_doc(format_id, font.replace(b"%d", b"%w"), shown=b"\x00a\x00b" * 50,
                    extra_objects={b"%w": descendant})


def many_fonts(format_id, count=5000):
    def extra(pdf):
        names = []
        for i in range(count):
            ref = pdf.add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica%d /FirstChar 32 /LastChar 126 "
                          b"/Widths [%s] >>" % (i, b" ".join(b"%d" % (400 + i % 200) for _ in range(95))))
            names.append(b"/G%d %s" % (i, pdf.ref(ref)))
        return {b"%g": b" ".join(names)}
    ops = [front(format_id), b"BT"]
    for i in range(count):
        ops.append(b"/G%d 9 Tf 1 0 0 1 40 %d Tm (x) Tj" % (i, 100 + i % 500))
    ops.append(b"ET")
    return doc(b"\n".join(ops), resources=b"<< /Font << /F1 %s %g >> >>", extra=extra)


def differences_long_names(format_id, length=100_000, glyphs=20_000):
    """Every shown code maps to a glyph name that reads as `length` characters."""
    name = b"uni" + b"0041" * (length // 4)
    font = (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
            b"/Differences [97 /" + name + b" /" + name + b"_" + name + b"] >> >>")
    return font_doc(format_id, font, shown=b"a" * glyphs)


def self_referencing_font(format_id):
    font = (b"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
            b"/DescendantFonts [<< /Subtype /CIDFontType0 /BaseFont /X /FontDescriptor << >> >>] >>")
    return font_doc(format_id, font, shown=b"\x00a" * 100)


def type3_recursion(format_id):
    def extra(pdf):
        font = pdf.reserve()
        proc = pdf.add(stream(b"", b"0 0 d0 BT /T3 1 Tf (a) Tj ET"))
        pdf.objects[font] = (b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                             b"/CharProcs << /a %s >> /Encoding << /Differences [97 /a] >> /FirstChar 97 "
                             b"/LastChar 97 /Widths [1] /Resources << /Font << /T3 %d 0 R >> >> >>"
                             % (pdf.ref(proc), font))
        return {b"%t": pdf.ref(font)}
    content = front(format_id) + b"BT /T3 10 Tf 40 500 Td (aaaa) Tj ET"
    return doc(content, resources=b"<< /Font << /F1 %s /T3 %t >> >>", extra=extra)


# --- CMaps ----------------------------------------------------------------------------------

def cmap(body):
    return (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Bomb def "
            b"1 begincodespacerange <00> <FF> endcodespacerange\n" + body + b"\nendcmap end end")


def to_unicode_doc(format_id, cmap_text, shown, compressed=True):
    def extra(pdf):
        data = deflate(cmap_text) if compressed else cmap_text
        entries = b"/Filter /FlateDecode" if compressed else b""
        cmap_ref = pdf.add(stream(entries, data))
        font = pdf.add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode %s >>" % pdf.ref(cmap_ref))
        return {b"%t": pdf.ref(font)}
    content = front(format_id) + text_content([(40, 600, shown)], font=b"T1")
    return doc(content, resources=b"<< /Font << /F1 %s /T1 %t >> >>", extra=extra)


def to_unicode_long_destination(format_id, units=100_000, glyphs=20_000):
    """One code maps to 100,000 UTF-16 units, and the page shows it 20,000 times."""
    body = b"1 beginbfchar <61> <" + b"0041" * units + b"> endbfchar"
    return to_unicode_doc(format_id, cmap(body), b"a" * glyphs)


def to_unicode_full_range(format_id):
    body = (b"1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange\n"
            b"1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange")
    return to_unicode_doc(format_id, cmap(body), b"abcd" * 100)


def to_unicode_many_entries(format_id, count=1_000_000):
    lines = [b"%d beginbfchar" % count]
    lines += [b"<%02X> <%04X>" % (n % 256, n % 65536) for n in range(count)]
    lines.append(b"endbfchar")
    return to_unicode_doc(format_id, cmap(b"\n".join(lines)), b"abc" * 100)


def to_unicode_range_arrays(format_id, count=200_000):
    body = b"1 beginbfrange <00> <FF> [" + b"<0041> " * count + b"] endbfrange"
    return to_unicode_doc(format_id, cmap(body), b"abc" * 100)


def cmap_usecmap_self(format_id):
    def extra(pdf):
        cmap_ref = pdf.reserve()
        pdf.objects[cmap_ref] = stream(b"/Type /CMap /CMapName /Loop /UseCMap %d 0 R" % cmap_ref,
                                       cmap(b"1 begincidrange <00> <FF> 1 endcidrange"))
        descendant = pdf.add(b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry "
                             b"(Adobe) /Ordering (Identity) /Supplement 0 >> >>")
        font = pdf.add(b"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding %s /DescendantFonts [%s] >>"
                       % (pdf.ref(cmap_ref), pdf.ref(descendant)))
        return {b"%t": pdf.ref(font)}
    content = front(format_id) + text_content([(40, 600, b"abc" * 30)], font=b"T1")
    return doc(content, resources=b"<< /Font << /F1 %s /T1 %t >> >>", extra=extra)


# --- page tree ------------------------------------------------------------------------------

def many_pages(format_id, count=100_000):
    """A hundred thousand page objects, packed in object streams."""
    loose = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 4: HELVETICA, 5: stream(b"", front(format_id))}
    first = 10
    kids = b" ".join(b"%d 0 R" % (first + n) for n in range(count))
    loose[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, count)
    packed = {first + n: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R "
              b">> >> /Contents 5 0 R >>" for n in range(count)}
    return build_with_object_streams(loose, packed, 1, per_stream=20_000)


def repeated_kids(format_id, count=100_000):
    objects = plain_front_objects(format_id)
    objects[2] = b"<< /Type /Pages /Kids [" + b"3 0 R " * count + b"] /Count %d >>" % count
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    return pdf.build(1)


def cyclic_kids(format_id):
    objects = plain_front_objects(format_id)
    objects[2] = b"<< /Type /Pages /Kids [3 0 R 2 0 R 6 0 R] /Count 3 >>"
    objects[6] = b"<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 6 0 R] /Count 2 >>"
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    return pdf.build(1)


def deep_page_tree(format_id, depth=20_000):
    objects = plain_front_objects(format_id)
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    first = 10
    for level in range(depth):
        number = first + level
        kid = first + level + 1 if level + 1 < depth else 3
        pdf.add(b"<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % kid, number)
    pdf.objects[2] = b"<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % first
    return pdf.build(1)


def lying_count(format_id):
    objects = plain_front_objects(format_id)
    objects[2] = b"<< /Type /Pages /Kids [3 0 R] /Count 2000000000 >>"
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    return pdf.build(1)


# --- content streams ------------------------------------------------------------------------

def compressed_content(format_id, piece, size):
    return doc([front(format_id), stream(b"/Filter /FlateDecode", deflate_repeated(piece, size))])


def many_tokens(format_id, size=60 * MB):
    return compressed_content(format_id, b"0 0 m ", size)


def nested_saves(format_id, count=1_000_000):
    return doc(stream(b"/Filter /FlateDecode", deflate(front(format_id) + b"q " * count)))


def form_fan_out(format_id, levels=6, fan=10):
    """Each form draws the next one ten times: a million draws of the innermost."""
    def extra(pdf):
        inner = pdf.add(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10]", b"0 0 m 1 1 l S"))
        ref = inner
        for _ in range(levels):
            ref = pdf.add(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << "
                                 b"/X %s >> >>" % pdf.ref(ref), b"/X Do " * fan))
        return {b"%f": pdf.ref(ref)}
    return doc(front(format_id) + b"/X Do", resources=b"<< /Font << /F1 %s >> /XObject << /X %f >> >>",
               extra=extra)


def form_text_fan_out(format_id, levels=5, fan=10):
    """As form_fan_out, with text at the bottom: every draw shows glyphs."""
    def extra(pdf):
        ref = pdf.add(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F1 %s >> >>"
                             % pdf.ref(pdf.add(HELVETICA)), b"BT /F1 9 Tf 40 300 Td (12345.67 USD/INR) Tj ET"))
        for _ in range(levels):
            ref = pdf.add(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << "
                                 b"/X %s >> >>" % pdf.ref(ref), b"/X Do " * fan))
        return {b"%f": pdf.ref(ref)}
    return doc(front(format_id) + b"/X Do", resources=b"<< /Font << /F1 %s >> /XObject << /X %f >> >>",
               extra=extra)


def many_glyphs(format_id, count=3_000_000):
    ops = front(format_id) + b"BT /F1 1 Tf 40 400 Td (" + b"7" * count + b") Tj ET"
    return doc(stream(b"/Filter /FlateDecode", deflate(ops)))


def glyph_lines(format_id, lines=200_000):
    ops = [front(format_id), b"BT /F1 1 Tf"]
    for i in range(lines):
        ops.append(b"1 0 0 1 %d %d Tm (%d.00 USD) Tj" % (i % 500, i % 800, i))
    ops.append(b"ET")
    return doc(stream(b"/Filter /FlateDecode", deflate(b"\n".join(ops))))


def huge_tj_array(format_id, count=2_000_000):
    ops = front(format_id) + b"BT /F1 9 Tf 40 400 Td [" + b"(a) -1 " * count + b"] TJ ET"
    return doc(stream(b"/Filter /FlateDecode", deflate(ops)))


def long_string_operand(format_id, size=60 * MB):
    # A string opened and never closed: the tokenizer reads to the end of the stream.
    return doc([front(format_id) + b"BT /F1 9 Tf (", stream(b"/Filter /FlateDecode", deflate_repeated(b"x", size))])


def nested_arrays(format_id, depth=1_000_000):
    ops = front(format_id) + b"[" * depth + b"]" * depth + b" TJ"
    return doc(stream(b"/Filter /FlateDecode", deflate(ops)))


def inline_image_huge(format_id):
    ops = front(format_id) + b"BI /W 100000 /H 100000 /BPC 8 /CS /RGB /F /Fl ID " + deflate(b"\x00" * MB) + b" EI"
    return doc(ops)


def many_operands(format_id, count=5_000_000):
    return doc(stream(b"/Filter /FlateDecode", deflate(front(format_id) + b"1 " * count + b"m")))


# --- predictors -----------------------------------------------------------------------------

def predictor_doc(format_id, params, data=b"\x00" * 64):
    return doc([front(format_id), stream(b"/Filter /FlateDecode /DecodeParms << " + params + b" >>", deflate(data))])


def png_predictor_columns(format_id):
    return predictor_doc(format_id, b"/Predictor 12 /Columns 2000000000 /Colors 1 /BitsPerComponent 8")


def png_predictor_colours(format_id):
    return predictor_doc(format_id, b"/Predictor 15 /Columns 100000 /Colors 4000 /BitsPerComponent 16")


def tiff_predictor(format_id):
    return predictor_doc(format_id, b"/Predictor 2 /Columns 1000000 /Colors 1000 /BitsPerComponent 16")


def xref_stream_predictor(format_id):
    return with_xref_stream(plain_front_objects(format_id), b"/Type /XRef /Size 7 /W [1 4 1] "
                            b"/DecodeParms << /Predictor 12 /Columns 1500000000 >>", deflate(b"\x02" * 4096),
                            b"/Filter /FlateDecode")


def object_stream_predictor(format_id):
    objects = plain_front_objects(format_id)
    objects[6] = stream(b"/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /DecodeParms << /Predictor 12 "
                        b"/Columns 1800000000 >>", deflate(b"\x00" * 1024))
    pdf = Pdf()
    for number, body in objects.items():
        pdf.add(body, number)
    return pdf.build(1)


# --- glyph texts ----------------------------------------------------------------------------

def glyph_text_bomb(format_id, units=100_000, glyphs=50_000):
    """The forex sheet's front, then glyphs that each carry 100,000 characters of text."""
    return to_unicode_long_destination(format_id, units=units, glyphs=glyphs)


def ligature_name_bomb(format_id, glyphs=50_000):
    name = b"_".join([b"f"] * 30_000)
    font = (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [97 /" + name
            + b"] >> >>")
    return font_doc(format_id, font, shown=b"a" * glyphs)


ATTACKS = {
    "pdf-filter": [flate_bomb, double_flate_bomb, run_length_bomb, lzw_bomb, form_bomb_stream, cmap_bomb_stream],
    "pdf-xref": [xref_deflate_bomb, xref_huge_index, xref_huge_size, xref_huge_widths, xref_long_w_array,
                 trailer_huge_size, broken_xref_many_objects, xref_prev_loop, object_stream_integers,
                 object_stream_lying_count, many_object_streams],
    "pdf-font": [huge_widths, widths_last_char_lie, cid_w_ranges, many_fonts, differences_long_names,
                 self_referencing_font, type3_recursion],
    "pdf-cmap": [to_unicode_full_range, to_unicode_many_entries, to_unicode_range_arrays, cmap_usecmap_self],
    "pdf-page-tree": [many_pages, repeated_kids, cyclic_kids, deep_page_tree, lying_count],
    "pdf-content": [many_tokens, nested_saves, form_fan_out, form_text_fan_out, many_glyphs, glyph_lines,
                    huge_tj_array, long_string_operand, nested_arrays, inline_image_huge, many_operands],
    "pdf-predictor": [png_predictor_columns, png_predictor_colours, tiff_predictor, xref_stream_predictor,
                      object_stream_predictor],
    "pdf-glyph-text": [glyph_text_bomb, to_unicode_long_destination, ligature_name_bomb],
}

# Each attack is written once per format whose reader it should reach.
PDF_FORMATS = ("rt-sbi-forex-card", "ba-sbi", "mf-cams")


def attacks():
    for category, makers in ATTACKS.items():
        for make in makers:
            for format_id in PDF_FORMATS:
                yield category, f"{make.__name__}-{format_id}", format_id, make(format_id)
