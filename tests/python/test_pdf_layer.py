"""The PDF layer end to end through tests/tools/dump_pdf: opening and passwords, creation
dates, positioned characters and line starts, page-1 text, fonts, and hostile documents."""
import json
import subprocess

import pikepdf
import pytest
from reportlab.pdfbase import pdfmetrics

from builders import pdfs

H = 842


def dump(build_dir, path, password=None):
    args = [str(build_dir / "dump_pdf"), str(path)] + ([password] if password is not None else [])
    done = subprocess.run(args, capture_output=True, timeout=120, check=True)
    assert done.stderr == b""  # the layer writes nothing to the standard streams
    return json.loads(done.stdout)


def page_text(page):
    return "".join(c[0] for c in page)


def make(tmp_path, builder, *args, name="doc.pdf"):
    path = tmp_path / name
    builder(path, *args)
    return path


# Opening, passwords, creation date


@pytest.mark.parametrize("kind", sorted(pdfs.ENCRYPTIONS))
def test_encrypted_documents_open_with_either_password_only(build_dir, tmp_path, kind):
    path = make(tmp_path, pdfs.encrypted, kind)
    assert dump(build_dir, path)["error"]["kind"] == "password_required"
    assert dump(build_dir, path, "wrong")["error"]["kind"] == "incorrect_password"
    assert dump(build_dir, path, "")["error"]["kind"] == "incorrect_password"
    for password in ("secret", "owner-pass"):
        out = dump(build_dir, path, password)
        assert page_text(out["pages"][0]) == "HelloWorldTimes"


def test_empty_user_password_still_counts_as_required(build_dir, tmp_path):
    path = tmp_path / "empty.pdf"
    pdfs.encrypted(path, "aes_256", user="")
    assert dump(build_dir, path)["error"]["kind"] == "password_required"
    assert page_text(dump(build_dir, path, "")["pages"][0]) == "HelloWorldTimes"


@pytest.mark.parametrize("password", ["", "anything"])
def test_password_on_an_unencrypted_document_is_incorrect(build_dir, tmp_path, password):
    path = make(tmp_path, pdfs.reportlab_lines)
    assert dump(build_dir, path, password)["error"] == {"kind": "incorrect_password", "text": ""}


def test_unloadable_bytes_give_the_readers_description(build_dir, tmp_path):
    path = tmp_path / "junk.pdf"
    path.write_bytes(b"%PDF-1.4\nthis is not a pdf at all\n")
    error = dump(build_dir, path)["error"]
    assert error["kind"] == "open"
    assert error["text"].startswith("Failed to load PDF: ") and len(error["text"]) > len("Failed to load PDF: ")


def test_broken_xref_is_recovered(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.broken_xref))
    assert page_text(out["pages"][0]) == "HelloWorldTimes"


@pytest.mark.parametrize("value, expected", [
    (b"D:20240315093000+05'30'", "2024-03-15"),
    (b"D:D:20240315", "2024-03-15"),
    (b"20231231", "2023-12-31"),
    (b"D:2024031", None),
    (b"D:20241345", None),
    (b"D:20230229", None),
    (b"\xfe\xff\x002\x000", None),
])
def test_creation_date(build_dir, tmp_path, value, expected):
    assert dump(build_dir, make(tmp_path, pdfs.with_creation_date, value))["creation_date"] == expected


# Positions, line starts and page-1 text


def test_standard_font_positions_and_line_starts(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.reportlab_lines))
    chars = out["pages"][0]
    assert page_text(chars) == "HelloWorldTimes"
    h, e = chars[0], chars[1]
    assert h[1:5] == pytest.approx([100, H - 800, 107.22, H - 790])
    assert e[1] == pytest.approx(107.22) and e[3] == pytest.approx(107.22 + 5.56)
    assert [c[6] for c in chars] == [True] + [False] * 4 + [True] + [False] * 4 + [True] + [False] * 4
    assert all(c[5] for c in chars)
    assert chars[5][2] == pytest.approx(H - 780)
    times = chars[10]
    assert times[1:5] == pytest.approx([300, H - 700, 300 + 12 * 0.611, H - 688])
    assert out["page1_text"] == "\n\nHello\n\nWorld\n Times"


def test_rotated_text_is_not_upright(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.reportlab_rotated))["pages"][0]
    assert page_text(chars) == "UpFlat"
    assert [c[5] for c in chars] == [False, False, True, True, True, True]
    assert chars[0][1:3] == pytest.approx([200, H - 400])
    assert chars[1][2] == pytest.approx(H - 400 - 7.22)  # the advance runs up the page


def test_slanted_text_is_upright_and_a_tilted_baseline_is_not(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.reportlab_slanted))["pages"][0]
    assert page_text(chars) == "SlantTilt"
    assert [c[5] for c in chars] == [True] * 5 + [False] * 4
    assert chars[0][1:5] == pytest.approx([50, H - 300, 50 + 8 * 0.667, H - 292])


def test_pages_keep_their_order_and_an_empty_page_stays(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.reportlab_pages))
    assert [page_text(p) for p in out["pages"]] == ["One", "", "Three"]
    assert out["page1_text"] == "\n\nOne"


def test_no_text_at_all(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.reportlab_no_text))
    assert out["pages"] == [[]] and out["page1_text"] == ""


def test_embedded_truetype_widths(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.reportlab_truetype))["pages"][0]
    assert page_text(chars) == "Vera 123"
    assert chars[0][1] == pytest.approx(72)
    for left, right in zip(chars, chars[1:]):
        assert right[1] == pytest.approx(left[3])
    pdfs.reportlab_truetype(tmp_path / "again.pdf")  # registers the font with reportlab
    assert chars[-1][3] == pytest.approx(72 + pdfmetrics.stringWidth("Vera 123", "Vera", 14), abs=0.01)


def test_form_xobject_text_follows_each_placement(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.reportlab_form))["pages"][0]
    assert page_text(chars) == "FormForm"
    assert chars[0][1:3] == pytest.approx([110, H - 520])
    assert chars[4][1:3] == pytest.approx([310, H - 120])


def test_type0_identity_h_with_to_unicode(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.fpdf_identity_h))["pages"][0]
    assert page_text(chars) == "Grüße 42"
    assert chars[0][1:3] == pytest.approx([50, 100])
    assert chars[0][4] == pytest.approx(116)
    pdfs.reportlab_truetype(tmp_path / "register.pdf")
    assert chars[-1][3] == pytest.approx(50 + pdfmetrics.stringWidth("Grüße 42", "Vera", 16), abs=0.05)


# Text state operators, one page each

TEXT_STATE = [
    b"BT /F1 10 Tf 2 Tc 10 Tw 50 Tz 1 0 0 1 100 700 Tm (A B) Tj ET",
    b"BT /F1 10 Tf 100 600 Td [(A) -1000 (B)] TJ ET",
    b"BT /F1 10 Tf 5 Ts 100 500 Td (R) Tj ET",
    b"BT /F1 10 Tf 14 TL 100 400 Td (L1) Tj (L2) ' 3 1 (L 3) \" ET",
    b"BT /F1 10 Tf 100 300 Td 0 -20 TD (a) Tj T* (b) Tj ET",
    b"q 2 0 0 2 10 10 cm BT /F1 10 Tf 5 5 Td (c) Tj ET Q BT /F1 10 Tf 0 0 Td (d) Tj ET",
]


@pytest.fixture(scope="module")
def text_state(build_dir, tmp_path_factory):
    path = tmp_path_factory.mktemp("state") / "state.pdf"
    pdfs.build(path, TEXT_STATE, fonts={"F1": pdfs.helvetica()})
    return dump(build_dir, path)["pages"]


def test_spacing_and_horizontal_scale(text_state):
    a, space, b = text_state[0]
    assert a[1] == pytest.approx(100) and a[3] == pytest.approx(100 + 6.67 * 0.5)
    assert space[1] == pytest.approx(100 + (6.67 + 2) * 0.5)
    assert b[1] == pytest.approx(space[1] + (2.78 + 2 + 10) * 0.5)


def test_tj_array_numbers_move_the_text(text_state):
    a, b = text_state[1]
    assert b[1] == pytest.approx(100 + 6.67 + 10)
    assert [a[6], b[6]] == [True, False]


def test_rise_lifts_the_glyph(text_state):
    assert text_state[2][0][2] == pytest.approx(H - 505)


def test_next_line_show_operators(text_state):
    chars = text_state[3]
    assert page_text(chars) == "L1L2L 3"
    assert [c[2] for c in chars] == pytest.approx([H - 400] * 2 + [H - 386] * 2 + [H - 372] * 3)
    assert [c[6] for c in chars] == [True, False, True, False, True, False, False]
    l3, space, three = chars[4:]
    assert space[1] == pytest.approx(l3[1] + 5.56 + 1)
    assert three[1] == pytest.approx(space[1] + 2.78 + 1 + 3)


def test_td_sets_leading_for_t_star(text_state):
    a, b = text_state[4]
    assert [a[2], b[2]] == pytest.approx([H - 280, H - 260])
    assert [a[6], b[6]] == [True, True]


def test_cm_scales_and_q_restores(text_state):
    c, d = text_state[5]
    assert c[1:5] == pytest.approx([20, H - 20, 30, H])
    assert d[1:5] == pytest.approx([0, H, 5.56, H + 10])


# Fonts


def simple_fonts(pdf):
    differences = pikepdf_array([65, "/Euro", "/uni20B9", "/f_f", "/u1F600", "/g123"])
    return {
        "D": dict_of(Type="/Font", Subtype="/Type1", BaseFont="/Helvetica",
                     Encoding=dict_of(BaseEncoding="/WinAnsiEncoding", Differences=differences)),
        "W": dict_of(Type="/Font", Subtype="/TrueType", BaseFont="/Arial,Bold", Encoding="/WinAnsiEncoding"),
        "S": dict_of(Type="/Font", Subtype="/Type1", BaseFont="/Symbol"),
        "Z": dict_of(Type="/Font", Subtype="/Type1", BaseFont="/ZapfDingbats"),
        "M": dict_of(Type="/Font", Subtype="/Type1", BaseFont="/Custom", FirstChar=65,
                     Widths=pikepdf_array([250]), FontDescriptor=dict_of(MissingWidth=333)),
    }


def pikepdf_array(items):
    return pikepdf.Array([pikepdf.Name(i) if isinstance(i, str) else i for i in items])


def dict_of(**entries):
    return pikepdf.Dictionary({"/" + k: pikepdf.Name(v) if isinstance(v, str) else v for k, v in entries.items()})


def test_simple_font_encodings(build_dir, tmp_path):
    path = tmp_path / "simple.pdf"
    content = (b"BT /D 10 Tf 10 800 Td (ABCDEF) Tj /W 10 Tf 10 700 Td (\x80\x93x) Tj "
               b"/S 10 Tf 10 600 Td (a) Tj /Z 10 Tf 10 500 Td (l) Tj /M 10 Tf 10 400 Td (AB) Tj ET")
    pdfs.build_with(path, content, simple_fonts)
    chars = dump(build_dir, path)["pages"][0]
    assert [c[0] for c in chars] == ["€", "₹", "ff", "😀", "", "F", "€", "“", "x", "α", "●", "A", "B"]
    arial_x = chars[8]
    assert arial_x[3] - arial_x[1] == pytest.approx(5.56)  # Helvetica-Bold metrics
    custom_a, custom_b = chars[11:]
    assert custom_a[3] - custom_a[1] == pytest.approx(2.5)
    assert custom_b[3] - custom_b[1] == pytest.approx(3.33)  # past Widths: MissingWidth


TO_UNICODE = (b"3 beginbfchar <0001> <0041> <0002> <D83DDE00> <0003> <00660069> endbfchar\n"
              b"2 beginbfrange <0010> <0012> <0061> <0020> <0021> [<0058> <0059>] endbfrange")


def test_type0_to_unicode_and_widths(build_dir, tmp_path):
    path = tmp_path / "type0.pdf"
    content = b"BT /T 10 Tf 50 Tw 10 800 Td <0001000200030010001100120020002100FF> Tj ET"
    pdfs.build_with(path, content, lambda pdf: {"T": pdfs.type0_font(
        pdf, to_unicode=pdfs.to_unicode_stream(pdf, TO_UNICODE), widths=[1, [500, 600, 700], 16, 18, 250])})
    chars = dump(build_dir, path)["pages"][0]
    assert [c[0] for c in chars] == ["A", "😀", "fi", "a", "b", "c", "X", "Y", ""]
    advances = [round(c[3] - c[1], 6) for c in chars]
    assert advances == [5, 6, 7, 2.5, 2.5, 2.5, 10, 10, 10]
    # two-byte code 0x0020 gets no word spacing: each glyph starts where the last one ended
    for left, right in zip(chars, chars[1:]):
        assert right[1] == pytest.approx(left[3])


def test_type0_with_embedded_one_byte_cmap(build_dir, tmp_path):
    path = tmp_path / "cmap.pdf"

    def fonts(pdf):
        encoding = pdf.make_stream(b"/CIDInit /ProcSet findresource begin begincmap\n"
                                   b"1 begincodespacerange <00> <FF> endcodespacerange\n"
                                   b"1 begincidrange <41> <5A> 100 endcidrange\n"
                                   b"1 begincidchar <20> 3 endcidchar endcmap end\n")
        encoding.Type = pikepdf.Name("/CMap")
        unicode = pdf.make_stream(b"begincmap 1 begincodespacerange <00> <FF> endcodespacerange\n"
                                  b"1 beginbfrange <20> <5A> <0020> endbfrange endcmap")
        return {"T": pdfs.type0_font(pdf, to_unicode=unicode, encoding=encoding, widths=[100, [400], 3, [300]])}

    pdfs.build_with(path, b"BT /T 10 Tf 7 Tw 10 800 Td (A B) Tj ET", fonts)
    a, space, b = dump(build_dir, path)["pages"][0]
    assert [a[0], space[0], b[0]] == ["A", " ", "B"]
    assert a[3] - a[1] == pytest.approx(4)
    assert b[1] - space[1] == pytest.approx(3 + 7)  # one-byte code 32 takes the word spacing
    assert b[3] - b[1] == pytest.approx(10)  # CID 101 has no width: DW 1000


def test_type3_widths_through_the_font_matrix(build_dir, tmp_path):
    path = tmp_path / "type3.pdf"

    def fonts(pdf):
        procs = dict_of(A=pdf.make_stream(b"50 0 d0"), B=pdf.make_stream(b"70 0 d0"))
        return {"T": dict_of(Type="/Font", Subtype="/Type3", FontBBox=pikepdf_array([0, 0, 100, 100]),
                             FontMatrix=pikepdf_array([0.01, 0, 0, 0.01, 0, 0]), CharProcs=procs,
                             Encoding=dict_of(Differences=pikepdf_array([65, "/A", "/B"])),
                             FirstChar=65, LastChar=66, Widths=pikepdf_array([50, 70]))}

    pdfs.build_with(path, b"BT /T 10 Tf 100 800 Td (AB) Tj ET", fonts)
    a, b = dump(build_dir, path)["pages"][0]
    assert [a[0], b[0]] == ["A", "B"]
    assert b[1] == pytest.approx(105) and b[3] == pytest.approx(112)


# Hostile documents: each ends quickly, in text or in an extraction error


def test_cyclic_forms_are_drawn_once(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.cyclic_forms))["pages"][0]
    assert page_text(chars) == "AB"


def test_deep_forms_stop_at_the_depth_bound(build_dir, tmp_path):
    chars = dump(build_dir, make(tmp_path, pdfs.deep_forms, 200))["pages"][0]
    assert page_text(chars) == "x" * 32
    assert chars[-1][2] == pytest.approx(H - 32)


def test_inflating_content_is_an_extraction_error(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.bomb_stream, 80 << 20))
    assert out["layout_error"]["kind"] == "extract"
    assert out["layout_error"]["text"].startswith("Extraction failed: ")
    assert out["page1_text"] == ""


def test_millions_of_glyphs_are_an_extraction_error(build_dir, tmp_path):
    path = tmp_path / "glyphs.pdf"
    pdfs.build_with(path, b"BT /F1 1 Tf (" + b"A" * 5_000_000 + b") Tj ET", lambda pdf: {"F1": pdfs.helvetica()},
                    compress=True)
    assert dump(build_dir, path)["layout_error"]["kind"] == "extract"


def test_endless_form_drawing_is_an_extraction_error(build_dir, tmp_path):
    out = dump(build_dir, make(tmp_path, pdfs.many_form_draws, 200_000))
    assert out["layout_error"] == {"kind": "extract", "text": "Extraction failed: the document draws too many forms"}


def test_object_streams_are_bounded_before_they_are_parsed(build_dir, tmp_path):
    # 8.8 MB of numbers in a file of kilobytes; five million small ones would fill gigabytes
    # once parsed.
    assert dump(build_dir, make(tmp_path, pdfs.packed_widths, 800_000, 10**9)) == {"error": {
        "kind": "open", "text": "Failed to load PDF: the object streams decode to more than 8388608 bytes"}}
    # A document saved with object streams reads as before.
    assert dump(build_dir, make(tmp_path, pdfs.packed_widths, 256))["page1_text"].strip() == "Hi"


def test_huge_ranges_and_absurd_widths(build_dir, tmp_path):
    path = tmp_path / "ranges.pdf"

    def fonts(pdf):
        encoding = pdf.make_stream(b"begincmap 1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange\n"
                                   b"1 begincidrange <00000000> <FFFFFFFF> 0 endcidrange endcmap")
        unicode = pdf.make_stream(b"begincmap 1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange endcmap")
        return {"T": pdfs.type0_font(pdf, to_unicode=unicode, encoding=encoding,
                                     widths=[0, 4294967295, 1e300, -5, 3, [1]], dw=-1e300)}

    pdfs.build_with(path, b"BT /T 10 Tf 10 800 Td <00000000000000010000000FFFFFFFFF> Tj ET", fonts)
    chars = dump(build_dir, path)["pages"][0]
    assert [c[0] for c in chars] == ["A", "B", "P", "\ufffd"]


def test_inline_images_and_broken_syntax_are_skipped(build_dir, tmp_path):
    path = tmp_path / "inline.pdf"
    content = (b"BT /F1 10 Tf 10 10 Td (a) Tj ET "
               b"BI /W 4 /H 1 /BPC 8 /CS /G ID \x00(x)\n EI "
               + b"q " * 2000 + b"Q " * 2100 + b"[[[ << /K [1 2 >> ] ) Tj "
               b"BT /F1 10 Tf 10 30 Td (b) Tj ET")
    pdfs.build_with(path, content, lambda pdf: {"F1": pdfs.helvetica()})
    assert page_text(dump(build_dir, path)["pages"][0]) == "ab"


# The rate sheets as the bank publishes them (Excel output, TrueType, WinAnsi, no ToUnicode)

SHEETS = {
    "sbi_forex_2020-01-04_two_tables_tc_columns.pdf": "USD/INR 0.00 0.00 70.94 72.65",
    "sbi_forex_2023-05-11_ftc_columns.pdf": "USD/INR 81.21 82.71 81.14 82.88",
    "sbi_forex_2024-08-30_six_pages_travel_card_cols.pdf": "USD/INR 83.44 84.29",
    "sbi_forex_2025-01-20_single_page_slash_date.pdf": "USD/INR 86.1 86.95 86.03 87.12",
    "sbi_forex_2026-08-21_state_bank_of_india_title.pdf": "USD/INR 95.3 96.15",
}


@pytest.mark.parametrize("name", sorted(SHEETS))
def test_rate_sheets_read_as_printed(build_dir, samples, name):
    out = dump(build_dir, samples / "sbi-forex-pdf" / name)
    assert "FOREX CARD RATES" in out["page1_text"]
    assert SHEETS[name] in out["page1_text"]
    chars = page_text(out["pages"][0])
    assert "FOREXCARDRATES" in chars.replace(" ", "") and "USD/INR" in chars
    assert all(c[5] for c in out["pages"][0])


def test_rate_sheet_without_text_layer(build_dir, samples):
    out = dump(build_dir, samples / "sbi-forex-pdf" / "sbi_forex_2024-09-06_no_text_layer_vector_outlines.pdf")
    assert out["page1_text"] == "" and out["pages"] and all(p == [] for p in out["pages"])
