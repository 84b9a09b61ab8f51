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
    // Decoded bytes of one content stream, Form XObject or CMap (a small file can inflate hugely).
    size_t stream_bytes = size_t{64} << 20;
    // Decoded bytes of all the object streams of a document, read before qpdf parses any: it
    // parses an object stream whole and holds each number in it as an object of some 60 times
    // its bytes, so a small file could otherwise fill gigabytes.
    size_t object_stream_bytes = size_t{8} << 20;
    // Decoded bytes over a whole walk, counting every stream each time it is read.
    size_t walk_bytes = size_t{256} << 20;
    // Content-stream tokens read over a whole walk, counting a Form XObject's each time it is drawn.
    size_t tokens = 20'000'000;
    // Glyphs reported over a whole walk.
    size_t glyphs = 2'000'000;
    // Form XObjects drawn over a whole walk, and drawn inside one another.
    size_t form_draws = 100'000;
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
    // Distinct fonts loaded during one walk; later ones are read with a fallback font.
    size_t fonts = 4096;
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
