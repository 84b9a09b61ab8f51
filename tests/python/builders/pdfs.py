"""PDF fixtures built at test time: reportlab and fpdf2 documents as real writers make them,
pikepdf for encryption and for hand-made documents that exercise one text-layer rule each."""
import os
import zlib

import pikepdf
import reportlab
from pikepdf import Array, Dictionary, Name
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

PAGE = (595, 842)
VERA = os.path.join(os.path.dirname(reportlab.__file__), "fonts", "Vera.ttf")


def _canvas(path):
    return canvas.Canvas(str(path), pagesize=PAGE, invariant=1)


def reportlab_lines(path):
    """Page 1: "Hello" (Helvetica 10) at baseline 800 and "World" at 780, both from x 100;
    "Times" (Times-Roman 12) at (300, 700)."""
    c = _canvas(path)
    c.setFont("Helvetica", 10)
    c.drawString(100, 800, "Hello")
    c.drawString(100, 780, "World")
    c.setFont("Times-Roman", 12)
    c.drawString(300, 700, "Times")
    c.save()


def reportlab_rotated(path):
    """"Up" drawn at (200, 400) turned by 90 degrees, then "Flat" unrotated at (50, 50)."""
    c = _canvas(path)
    c.setFont("Helvetica", 10)
    c.saveState()
    c.translate(200, 400)
    c.rotate(90)
    c.drawString(0, 0, "Up")
    c.restoreState()
    c.drawString(50, 50, "Flat")
    c.save()


def reportlab_slanted(path):
    """Fake italics as some PDF tools re-save them: "Slant" drawn in a 1-point font through the
    sheared text matrix [8 0 2.56 8 50 300], then "Tilt" at 45 degrees from (200, 300)."""
    c = _canvas(path)
    text = c.beginText()
    text.setFont("Helvetica", 1)
    text.setTextTransform(8, 0, 2.56, 8, 50, 300)
    text.textOut("Slant")
    c.drawText(text)
    c.saveState()
    c.translate(200, 300)
    c.rotate(45)
    c.setFont("Helvetica", 10)
    c.drawString(0, 0, "Tilt")
    c.restoreState()
    c.save()


def reportlab_pages(path):
    """Three pages: "One", an empty page, "Three"."""
    c = _canvas(path)
    c.setFont("Helvetica", 10)
    c.drawString(72, 700, "One")
    c.showPage()
    c.showPage()
    c.setFont("Helvetica", 10)
    c.drawString(72, 700, "Three")
    c.save()


def reportlab_truetype(path):
    """"Vera 123" in the embedded Vera TrueType font, 14 points, at (72, 700)."""
    pdfmetrics.registerFont(TTFont("Vera", VERA))
    c = _canvas(path)
    c.setFont("Vera", 14)
    c.drawString(72, 700, "Vera 123")
    c.save()


def reportlab_form(path):
    """A Form XObject that shows "Form" (Helvetica 10) at its (10, 20), drawn twice: moved by
    (100, 500) and by (300, 100)."""
    c = _canvas(path)
    c.beginForm("label")
    c.setFont("Helvetica", 10)
    c.drawString(10, 20, "Form")
    c.endForm()
    for dx, dy in ((100, 500), (300, 100)):
        c.saveState()
        c.translate(dx, dy)
        c.doForm("label")
        c.restoreState()
    c.save()


def reportlab_no_text(path):
    c = _canvas(path)
    c.rect(100, 100, 200, 200, fill=1)
    c.save()


def fpdf_identity_h(path):
    """fpdf2 with Vera embedded as a Type0 font (Identity-H, ToUnicode): "Grüße 42" at 16 points
    with its baseline 100 points below the top of an 842-point page, from x 50."""
    from fpdf import FPDF

    pdf = FPDF(unit="pt", format=PAGE)
    pdf.add_page()
    pdf.add_font("Vera", fname=VERA)
    pdf.set_font("Vera", size=16)
    pdf.text(50, 100, "Grüße 42")
    pdf.output(str(path))


ENCRYPTIONS = {
    "rc4_40": dict(R=2, aes=False, metadata=False),
    "rc4_128": dict(R=3, aes=False, metadata=False),
    "aes_128": dict(R=4, aes=True),
    "aes_256": dict(R=6, aes=True),
}


def encrypted(path, kind, user="secret", owner="owner-pass"):
    """reportlab_lines, encrypted with one of ENCRYPTIONS."""
    plain = str(path) + ".plain.pdf"
    reportlab_lines(plain)
    with pikepdf.open(plain) as pdf:
        pdf.save(str(path), encryption=pikepdf.Encryption(user=user, owner=owner, **ENCRYPTIONS[kind]))
    os.remove(plain)


def with_creation_date(path, value):
    """reportlab_lines with the document information's CreationDate set to `value` (bytes)."""
    plain = str(path) + ".plain.pdf"
    reportlab_lines(plain)
    with pikepdf.open(plain) as pdf:
        pdf.docinfo[Name.CreationDate] = pikepdf.String(value)
        pdf.save(str(path))
    os.remove(plain)


def broken_xref(path):
    """reportlab_lines with its startxref pointing nowhere and its xref table overwritten."""
    plain = str(path) + ".plain.pdf"
    reportlab_lines(plain)
    data = open(plain, "rb").read()
    os.remove(plain)
    xref = data.rindex(b"xref")
    data = data[:xref] + b"garbage" + data[xref + 7:]
    data = data.replace(b"startxref", b"startxref\n99999999\n%", 1)
    with open(path, "wb") as out:
        out.write(data)


# Hand-made documents: one page per content stream, with the fonts and XObjects given.

def helvetica():
    return Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica)


def build(path, contents, fonts=None, xobjects=None, compress=False):
    """A document with one page (595 x 842) per content stream in `contents`. `fonts` maps
    resource names to font dictionaries; `xobjects` maps names to functions pdf -> stream."""
    pdf = pikepdf.new()
    resources = Dictionary(Font=Dictionary({"/" + k: pdf.make_indirect(v) for k, v in (fonts or {}).items()}))
    if xobjects:
        resources.XObject = Dictionary({"/" + k: make(pdf) for k, make in xobjects.items()})
    for content in contents:
        stream = pdf.make_stream(zlib.compress(content, 9) if compress else content)
        if compress:
            stream.Filter = Name.FlateDecode
        page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]), Contents=stream, Resources=resources)
        pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path), compress_streams=False)


def form(pdf, content, resources=None, matrix=None):
    stream = pdf.make_stream(content)
    stream.Type = Name.XObject
    stream.Subtype = Name.Form
    stream.BBox = Array([0, 0, 1000, 1000])
    if matrix:
        stream.Matrix = Array(matrix)
    if resources is not None:
        stream.Resources = resources
    return stream


def cyclic_forms(path):
    """Form A shows "A" and draws B; B shows "B" and draws A; the page draws A once."""
    pdf = pikepdf.new()
    font = pdf.make_indirect(helvetica())
    a = pdf.make_indirect(form(pdf, b""))
    b = pdf.make_indirect(form(pdf, b""))
    a.write(b"BT /F1 10 Tf 10 10 Td (A) Tj ET /B Do")
    b.write(b"BT /F1 10 Tf 20 20 Td (B) Tj ET /A Do")
    for stream in (a, b):
        stream.Resources = Dictionary(Font=Dictionary(F1=font), XObject=Dictionary(A=a, B=b))
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]), Contents=pdf.make_stream(b"/A Do"),
                      Resources=Dictionary(XObject=Dictionary(A=a)))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path))


def deep_forms(path, depth):
    """A chain of `depth` forms, each showing "x" then drawing the next, each moved up by 1."""
    pdf = pikepdf.new()
    font = pdf.make_indirect(helvetica())
    inner = None
    for _ in range(depth):
        content = b"BT /F1 10 Tf 0 0 Td (x) Tj ET" + (b" /N Do" if inner is not None else b"")
        res = Dictionary(Font=Dictionary(F1=font))
        if inner is not None:
            res.XObject = Dictionary(N=inner)
        inner = pdf.make_indirect(form(pdf, content, res, matrix=[1, 0, 0, 1, 0, 1]))
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]), Contents=pdf.make_stream(b"/N Do"),
                      Resources=Dictionary(XObject=Dictionary(N=inner)))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path))


def to_unicode_stream(pdf, body):
    return pdf.make_stream(
        b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n" + body + b"\nendcmap end end\n")


def type0_font(pdf, to_unicode=None, encoding=Name("/Identity-H"), widths=None, dw=None):
    cid = Dictionary(Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name.Hand,
                     CIDSystemInfo=Dictionary(Registry="Adobe", Ordering="Identity", Supplement=0))
    if widths is not None:
        cid.W = Array(widths)
    if dw is not None:
        cid.DW = dw
    font = Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name.Hand, Encoding=encoding,
                      DescendantFonts=Array([pdf.make_indirect(cid)]))
    if to_unicode is not None:
        font.ToUnicode = to_unicode
    return font


def build_with(path, content, make_fonts, compress=False):
    """One page showing `content`, with fonts made by make_fonts(pdf) -> {name: dict}."""
    pdf = pikepdf.new()
    fonts = {"/" + k: pdf.make_indirect(v) for k, v in make_fonts(pdf).items()}
    stream = pdf.make_stream(zlib.compress(content, 9) if compress else content)
    if compress:
        stream.Filter = Name.FlateDecode
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]), Contents=stream,
                      Resources=Dictionary(Font=Dictionary(fonts)))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path), compress_streams=False)


def bomb_stream(path, size):
    """A page whose Flate content inflates to `size` bytes of white space."""
    build_with(path, b" " * size, lambda pdf: {"F1": helvetica()}, compress=True)


def many_form_draws(path, draws):
    """A page that draws one empty Form XObject `draws` times."""
    pdf = pikepdf.new()
    empty = pdf.make_indirect(form(pdf, b"q Q", Dictionary()))
    stream = pdf.make_stream(zlib.compress(b"/G Do " * draws))
    stream.Filter = Name.FlateDecode
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]), Contents=stream,
                      Resources=Dictionary(XObject=Dictionary(G=empty)))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path))


def packed_widths(path, count, width=0):
    """A Helvetica page whose font Widths array holds `count` times `width`, saved in an object
    stream, so a file of kilobytes holds megabytes of numbers."""
    pdf = pikepdf.new()
    font = Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica, FirstChar=0, LastChar=255,
                      Widths=pdf.make_indirect(Array([width] * count)))
    page = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, *PAGE]),
                      Contents=pdf.make_stream(b"BT /F1 10 Tf 100 700 Td (Hi) Tj ET"),
                      Resources=Dictionary(Font=Dictionary(F1=pdf.make_indirect(font))))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(str(path), object_stream_mode=pikepdf.ObjectStreamMode.generate)
