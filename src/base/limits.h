// Every bound on the work one call may do, with the reason for each. A hostile or damaged file
// ends in an error (or in less text) at the first bound it crosses, never in a hang or an
// exhausted memory. The defaults leave real statements plenty of room; tests and fuzzing
// tighten them through the request.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavlo {

struct TextLimits {
    // Bytes at the start of a file that must look like text for it to count as text.
    size_t sniff_window = 8192;
    // Bytes of a text file the probes read: every text format names itself near its start.
    size_t probe_bytes = 16384;
};

struct WorkbookLimits {
    // One inflated zip part, and all the parts read from one archive. The parts that hold cells
    // are read as a stream and never held whole, so these bound time: a small file can inflate
    // to any size, and inflating and walking XML dense with elements runs at some 120 MB a
    // second. A sheet of a hundred thousand rows is some 40 MB of XML.
    uint64_t part_bytes = uint64_t{64} << 20;
    uint64_t archive_bytes = uint64_t{96} << 20;
    // The parts read as a tree (relationships, the workbook part, styles), whose tree takes up
    // to 16 times their bytes; real ones are a few kilobytes to a megabyte or two.
    uint64_t tree_part_bytes = uint64_t{8} << 20;
    // One XML tag with its attributes, held whole while a part streams; real ones are a few
    // hundred bytes.
    size_t xml_tag_bytes = size_t{1} << 20;
    // Dense cells laid out over all the sheets of a workbook, and the bytes their text takes
    // (with the allocator's overhead): a cell takes 16 bytes laid out and 24 while its sheet is
    // read, so the grids stay near 150 MB at most. The longest real statements have tens of
    // thousands of rows of a few to twenty columns. A shared string table holds no more strings
    // than this many cells, and no more text.
    uint64_t cells = 2'000'000;
    uint64_t text_bytes = uint64_t{48} << 20;
    // Sheets of one workbook, empty ones too (as many as a spreadsheet application allows):
    // a sheet of a few cells costs far more than its cells.
    uint64_t sheets = 10'000;
    // The largest row and column indexes a sheet may use (beyond what spreadsheets allow).
    uint64_t rows = uint64_t{1} << 24;
    uint64_t columns = uint64_t{1} << 16;
    // Nesting of OpenDocument row groups and text spans; spaces one text:s may stand for.
    int xml_depth = 32;
    uint64_t repeated_spaces = 1024;
    // The text of one cell in any kind of workbook (spreadsheets themselves hold 32,767
    // characters): a longer text is cut here when it is read.
    size_t cell_text_bytes = size_t{1} << 20;
    // The text of the first rows that workbook probes search: their markers sit in the header.
    size_t head_text_bytes = size_t{1} << 20;
};

struct PdfLimits {
    // Objects a cross-reference stream may list (its /Size and the counts of its /Index): qpdf
    // builds its table of every listed object while it opens a document, at some hundred bytes
    // and a microsecond each. A real statement has a few hundred objects a page.
    uint64_t objects = 500'000;
    // Inflated bytes of one cross-reference stream, checked before qpdf decodes it whole: eight
    // bytes an entry for the most objects allowed.
    uint64_t xref_stream_bytes = uint64_t{8} << 20;
    // Tokens of one array in the document's objects (a reference is three), measured on the
    // bytes before qpdf parses the object: it holds each element as an object of some 270
    // bytes. Real arrays are far shorter: a CID font's /W lists its glyphs' widths (some
    // thousands), a flat page tree lists every page.
    size_t array_tokens = 262'144;
    // Pages of a document, counted in its page tree before qpdf lists them (qpdf copies a page
    // object listed more than once, for every listing). Real statements have tens to hundreds.
    size_t pages = 10'000;
    // Decoded bytes of one content stream, Form XObject or CMap (a small file can inflate
    // hugely). A page drawn as vector outlines takes some 5 MB.
    size_t stream_bytes = size_t{16} << 20;
    // Decoded bytes of all the object streams of a document, read before qpdf parses any: it
    // parses an object stream whole and holds each number in it as an object of some 128 times
    // its bytes, so this keeps the parsed objects under 200 MB. Real statements carry some
    // 20 KB of object streams a page.
    size_t object_stream_bytes = size_t{3} << 19;
    // Decoded bytes over a whole walk, counting every stream each time it is read.
    size_t walk_bytes = size_t{64} << 20;
    // Content-stream tokens read over a whole walk, counting a Form XObject's each time it is
    // drawn: the walk reads some 6 million a second. A 100-page statement has under a million;
    // a two-page sheet drawn as vector outlines has 1.2 million.
    size_t tokens = 3'000'000;
    // Glyphs reported over a whole walk (each costs some 100 bytes while its page is laid out
    // and grouped into lines); a dense real page has a few thousand.
    size_t glyphs = 1'000'000;
    // UTF-8 text one glyph carries, from its ToUnicode target or its glyph name: a real glyph
    // stands for a few characters (a ligature, a surrogate pair, an Arabic ligature of up to
    // eighteen), and a longer text is cut here. Text bytes the glyphs of one page may carry:
    // a dense real page holds some tens of kilobytes.
    size_t glyph_text_bytes = 64;
    size_t page_text_bytes = size_t{1} << 20;
    // Form XObjects drawn over a whole walk (each draw costs some 10 microseconds before its
    // content is read), and drawn inside one another. Real pages draw a few.
    size_t form_draws = 10'000;
    size_t form_depth = 32;
    // Saved graphics states (q without Q); deeper saves are counted but not stored.
    size_t state_depth = 256;
    // Operands waiting for an operator, and elements kept from one array operand.
    size_t operands = 1024;
    size_t array_items = 65536;
    // Entries read from a font's width arrays; operands read from one CMap and from all the
    // CMaps of a walk.
    size_t width_entries = 1'000'000;
    size_t cmap_entries = 262'144;
    size_t walk_cmap_entries = 2'000'000;
    // Decoded codes remembered per composite font.
    size_t glyph_cache = 65536;
    // Distinct fonts loaded during one walk (some 0.2 ms each); later ones are read with a
    // fallback font. Real statements use a handful.
    size_t fonts = 256;
};

struct ReportLimits {
    // Values the validation report lists that could not be read (all are counted), and the
    // bytes of each one's text it shows: a hostile file may print millions of them.
    size_t unreadable_values = 100;
    size_t unreadable_text_bytes = 40;
};

struct Limits {
    TextLimits text;
    WorkbookLimits workbook;
    PdfLimits pdf;
    ReportLimits report;
};

}  // namespace kavlo
