/*
 * Reads an xlsx package in two passes that share one Book. First read_workbook collects, in order,
 * the sheet names and parts, the 1904 date flag, the shared strings and the number styles. Then
 * each listed worksheet part is streamed through the XML pull reader into a GridBuilder. The
 * workbook and styles parts are loaded whole as trees within a byte bound, while shared strings
 * and worksheets are read as streams. A crossed bound (TooLarge, or a recognised error) fails the
 * whole open; an absent or malformed part only drops its strings or its sheet.
 */
#include "decode/workbook/xlsx.h"

#include <charconv>
#include <strings.h>

#include <cstring>

#include "base/utf8.h"
#include "decode/workbook/cell_ref.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"
#include "decode/workbook/string_table.h"
#include "decode/workbook/xml_stream.h"

namespace kavlo::workbook {

namespace {

using xml::Event;

// Whitespace-only text is kept where it is an element's only content (<t> </t>).
constexpr unsigned kXmlOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Pairs the sheet's display name with its part path taken from the workbook relationship target;
// entries keep the order of <sheets>.
struct SheetRef {
    std::string name;
    std::string part;
};

// Filled once by read_workbook and then only read by each sheet walk: cell_value looks up its
// strings and formats numbers through its styles.
struct Book {
    explicit Book(const WorkbookLimits& limits) : strings(limits) {}
    std::vector<SheetRef> sheets;
    StringTable strings;
    DateStyles styles;
};

// Returns -1 for anything that is not a hex digit, so the caller can reject the escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters XML cannot carry are written as _xHHHH_ (a literal "_x" as _x005F_x).
std::string unescape_ooxml(std::string s) {
    // Without any "_x" the input comes back unchanged. For example, in "a_x000D_b" the underscore
    // at index 1 has 'x' after it and '_' at index 7, and the digits read as 13, so a carriage
    // return is appended. i += 6 plus the loop's ++ then resumes at 'b'. "_x005F_x" gives '_'
    // followed by a plain 'x'.
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            int v = 0;
            bool hex = true;
            for (size_t k = 2; k < 6; ++k) {
                int h = hex_value(s[i + k]);
                // A bad digit makes h -1 and v meaningless, but hex is then false, so v is
                // discarded and the '_' is kept as text.
                hex = hex && h >= 0;
                v = v * 16 + h;
            }
            if (hex) {
                utf8::append(out, static_cast<char32_t>(v));
                i += 6;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// Only "1" and "true" count: "TRUE", "yes" or an empty value give false.
bool truthy(std::string_view v) { return v == "1" || v == "true"; }

// Leading spaces and '+' signs are dropped because from_chars rejects a '+'. The rest must parse
// completely: " +1.5 " gives 1.5, while "1e" or "" give nothing.
std::optional<double> parse_number(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '+')) v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    double d;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return d;
}

// Collects the text of one value, up to the bound on a cell's text: what lies beyond is read
// past but not kept.
class TextCollector {
public:
    explicit TextCollector(size_t max_bytes) : max_bytes_(max_bytes) {}
    void clear() { text_.clear(); }
    // Once the bound is reached, later pieces are dropped. Otherwise each piece is cut by
    // utf8::cut to the room left, e.g. 2 bytes when 8 of 10 are used.
    void add(std::string_view piece) {
        if (text_.size() < max_bytes_) text_.append(utf8::cut(piece, max_bytes_ - text_.size()));
    }
    std::string& text() { return text_; }

private:
    size_t max_bytes_;
    std::string text_;
};

// A string item (<si> or <is>) whose Start was just read: its plain text and the text of its
// rich runs (the first <t> of each), without the phonetic guides.
Expected<bool, DecodeError> read_string_item(xml::Reader& reader, TextCollector& out) {
    // Depth rises on Start and falls on End, so an element opened at depth d closes when an End
    // leaves depth d-1. Hence the depth()+1 tests below, and the return once depth falls below the
    // item.
    const size_t item = reader.depth();
    size_t text_depth = 0;  // the depth of the <t> being read, 0 outside one
    size_t run = 0;         // the depth of the <r> being read
    bool run_has_text = false;
    for (;;) {
        const Event event = reader.next();
        if (event == Event::Failed) return reader.error();
        if (event == Event::End) {
            if (reader.depth() < item) return true;
            if (reader.depth() + 1 == text_depth) text_depth = 0;
            if (reader.depth() + 1 == run) run = 0;
        } else if (event == Event::Text) {
            if (text_depth != 0 && reader.depth() == text_depth) out.add(reader.text());
        } else if (text_depth == 0) {
            const std::string_view name = xml::local_name(reader.name());
            // Every <t> directly under the item is kept, but within a run only its first <t>. A
            // <t> inside any other child, such as a phonetic guide, matches neither case and is
            // ignored.
            const bool item_text = reader.depth() == item + 1 && name == "t";
            const bool run_text = run != 0 && reader.depth() == run + 1 && name == "t" && !run_has_text;
            if (item_text || run_text) {
                text_depth = reader.depth();
                run_has_text = run_has_text || run_text;
            } else if (reader.depth() == item + 1 && name == "r") {
                run = reader.depth();
                run_has_text = false;
            }
        }
    }
}

// The shared strings, read as a stream. A part that is not well formed gives no strings, as
// if it were absent; a bound crossed fails the open.
Expected<bool, DecodeError> read_shared_strings(ZipArchive& zip, const std::string& part, Book& book,
                                                const WorkbookLimits& limits) {
    // A missing part or any fault other than TooLarge gives an empty table and success.
    auto source = zip.stream(part);
    if (!source) return source.error() == ZipArchive::Fault::TooLarge ? part_failure(source.error(), part)
                                                                       : Expected<bool, DecodeError>(true);
    xml::Reader reader(**source, limits.xml_tag_bytes);
    TextCollector item(limits.cell_text_bytes);
    for (;;) {
        const Event event = reader.next();
        if (event == Event::Failed) {
            // A recognised error, such as an over-long tag, fails the open. Malformed XML instead
            // resets the table, dropping strings already read, so every "s" cell later finds no
            // entry and stays empty.
            if (reader.error().recognised()) return reader.error();
            book.strings = StringTable(limits);
            return true;
        }
        if (event == Event::Finished) return true;
        // Depth 2 is an <si> directly under the root element.
        if (event != Event::Start || reader.depth() != 2 || xml::local_name(reader.name()) != "si") continue;
        item.clear();
        auto read = read_string_item(reader, item);
        // A failure in the table's own add takes the same split as a read failure below.
        if (read) read = book.strings.add(unescape_ooxml(std::move(item.text())));
        if (!read) {
            if (read.error().recognised()) return read.error();
            book.strings = StringTable(limits);
            return true;
        }
    }
}

// Format codes are keyed by numFmtId. The xf entries are added in file order, which is the index a
// cell's s attribute refers to; a missing numFmtId reads as 0.
void read_styles(const pugi::xml_node& root, Book& book) {
    for (auto f : child(root, "numFmts").children())
        if (local_name(f) == "numFmt")
            book.styles.add_format(f.attribute("numFmtId").as_uint(), f.attribute("formatCode").value());
    for (auto xf : child(root, "cellXfs").children())
        if (local_name(xf) == "xf") book.styles.add_xf(xf.attribute("numFmtId").as_uint());
}

Expected<bool, DecodeError> read_workbook(ZipArchive& zip, const std::string& part, Book& book,
                                          const WorkbookLimits& limits) {
    auto buffer = zip.read(part, limits.tree_part_bytes);
    if (!buffer) return part_failure(buffer.error(), part);
    pugi::xml_document doc;
    // A part that does not parse, or whose root is not <workbook>, answers not_recognised rather
    // than a part failure.
    if (!load_xml(doc, *buffer, kXmlOptions)) return DecodeError::not_recognised();
    auto root = doc.document_element();
    if (local_name(root) != "workbook") return DecodeError::not_recognised();
    if (auto pr = child(root, "workbookPr")) book.styles.set_1904(truthy(attribute(pr, "date1904").value()));
    auto rels = read_relationships(zip, part, limits);
    if (!rels) return rels.error();
    for (auto s : child(root, "sheets").children()) {
        if (local_name(s) != "sheet") continue;
        // Sheets whose relationship id is unknown or does not point to a worksheet are left out.
        auto rel = rels->find(attribute(s, "id").value());
        if (rel == rels->end() || !rel->second.is("worksheet")) continue;
        book.sheets.push_back({s.attribute("name").value(), rel->second.target});
    }
    for (auto& [id, rel] : *rels) {
        if (rel.is("sharedStrings")) {
            auto read = read_shared_strings(zip, rel.target, book, limits);
            if (!read) return read.error();
        } else if (rel.is("styles")) {
            // A styles part that is absent or unparsable is ignored, leaving the default styles;
            // only TooLarge fails the open.
            auto data = zip.read(rel.target, limits.tree_part_bytes);
            if (!data) {
                if (data.error() == ZipArchive::Fault::TooLarge) return part_failure(data.error(), rel.target);
                continue;
            }
            pugi::xml_document d;
            if (load_xml(d, *data, kXmlOptions)) read_styles(d.document_element(), book);
        }
    }
    // Freezing comes after every format and xf has been added and before any sheet is read through
    // cell_value.
    book.styles.freeze();
    return true;
}

// One <c> element, as its attributes and the text of its value or inline string.
struct CellXml {
    std::string type;
    std::optional<CellRef> at;
    uint32_t style = 0;
    bool has_value = false, has_inline = false;
};

// text may be moved from. For type "s" the value is an index: "3" with 5 strings gives
// strings.at(3), "3.7" truncates to 3, and "-1" or "5" give an empty cell. Numbers go through the
// style at xf index c.style.
Cell cell_value(const Book& book, const CellXml& c, std::string& text) {
    const std::string_view type = c.type;
    if (type == "inlineStr") return c.has_inline ? Cell::string(unescape_ooxml(std::move(text))) : Cell();
    if (!c.has_value) return {};
    if (type.empty() || type == "n") {
        auto number = parse_number(text);
        return number ? book.styles.number(*number, c.style) : Cell();
    }
    if (type == "s") {
        auto i = parse_number(text);
        if (!i || *i < 0 || *i >= static_cast<double>(book.strings.size())) return {};
        return Cell::string(book.strings.at(static_cast<size_t>(*i)));
    }
    if (type == "str") return Cell::string(unescape_ooxml(std::move(text)));
    if (type == "b") return Cell::boolean(truthy(text));
    if (type == "e") {
        auto code = normalise_error_text(text);
        return code.empty() ? Cell() : Cell::error(code);
    }
    if (type == "d") return text.empty() ? Cell() : Cell::iso_date_time(text);
    return {};
}

// An absent or unparsable value gives 0, since from_chars leaves v untouched on failure. "12x"
// gives 12 because the unparsed tail is not checked.
uint32_t as_uint(std::optional<std::string_view> text) {
    uint32_t v = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), v);
    return v;
}

// Walks one worksheet part's rows and cells into the grid, as the part streams in.
class SheetWalk {
public:
    SheetWalk(xml::Reader& reader, const Book& book, GridBuilder& grid, const WorkbookLimits& limits)
        : reader_(reader), book_(book), grid_(grid), limits_(limits), text_(limits.cell_text_bytes) {}

    Expected<bool, DecodeError> run() {
        // Only the first sheetData of the root element holds the cells.
        bool data_seen = false;
        for (;;) {
            const Event event = reader_.next();
            if (event == Event::Failed) return reader_.error();
            if (event == Event::Finished) return true;
            // Depth 2 is a direct child of the root. After the first sheetData, later ones are
            // read past event by event without effect.
            if (event != Event::Start || reader_.depth() != 2 || data_seen ||
                xml::local_name(reader_.name()) != "sheetData")
                continue;
            data_seen = true;
            auto read = children(&SheetWalk::row, "row");
            if (!read) return read;
        }
    }

private:
    using Handler = Expected<bool, DecodeError> (SheetWalk::*)();

    // Hands each child element of the current one with this local name to `handle` (which reads
    // it to its end); other children are read past.
    Expected<bool, DecodeError> children(Handler handle, std::string_view local) {
        return xml::each_child(reader_, [&] {
            return xml::local_name(reader_.name()) == local ? (this->*handle)() : xml::skip(reader_);
        });
    }

    // A row with no r continues from the last row counter, e.g. r="3" followed by a row without r
    // gives 4. An r that does not parse leaves n at 0, so cells without their own reference land
    // in row 0 and are dropped.
    Expected<bool, DecodeError> row() {
        auto number = reader_.attribute("r");
        if (number) {
            uint64_t n = 0;
            std::from_chars(number->data(), number->data() + number->size(), n);
            row_ = n;  // 1-based, as the file counts; what does not read is row 0, left out
        } else {
            ++row_;
        }
        // Resetting the column makes cells without an r count from column 1 in each row.
        col_ = 0;
        return children(&SheetWalk::cell, "c");
    }

    Expected<bool, DecodeError> cell() {
        CellXml c;
        c.type = reader_.attribute("t").value_or("");
        c.style = as_uint(reader_.attribute("s"));
        CellRef at;
        if (auto ref = reader_.attribute("r"); ref && parse_cell_ref(*ref, at)) c.at = at;
        text_.clear();
        auto read = cell_content(c);
        if (!read) return read;
        // A cell's own reference (0-based in CellRef) overrides both counters, so the next row or
        // cell without one continues from it.
        if (c.at) {
            row_ = c.at->row + 1;
            col_ = c.at->col + 1;
        } else {
            ++col_;
        }
        // Cells outside 1..rows or 1..columns are read but dropped without error. The 64-bit
        // counters cannot wrap before this test, so the narrowing casts below stay in range.
        if (row_ == 0 || row_ > limits_.rows || col_ == 0 || col_ > limits_.columns) return true;
        return grid_.put(static_cast<uint32_t>(row_ - 1), static_cast<uint32_t>(col_ - 1),
                         cell_value(book_, c, text_.text()));
    }

    // The first <v> and the first <is> of the cell.
    Expected<bool, DecodeError> cell_content(CellXml& c) {
        return xml::each_child(reader_, [&]() -> Expected<bool, DecodeError> {
            const std::string_view name = xml::local_name(reader_.name());
            // Only the first <v>, and only for non-inline types, is kept; for inlineStr only the
            // first <is>. Any other child is skipped, and all of them share text_, which cell()
            // cleared.
            if (name == "v" && !c.has_value && c.type != "inlineStr") {
                c.has_value = true;
                return direct_text();
            }
            if (name == "is" && !c.has_inline && c.type == "inlineStr") {
                c.has_inline = true;
                return read_string_item(reader_, text_);
            }
            return xml::skip(reader_);
        });
    }

    // The character data directly inside the current element.
    Expected<bool, DecodeError> direct_text() {
        // Text inside nested children is ignored; the loop ends on the End that closes this
        // element.
        const size_t element = reader_.depth();
        for (;;) {
            const Event event = reader_.next();
            if (event == Event::Failed) return reader_.error();
            if (event == Event::End && reader_.depth() < element) return true;
            if (event == Event::Text && reader_.depth() == element) text_.add(reader_.text());
        }
    }

    xml::Reader& reader_;
    const Book& book_;
    GridBuilder& grid_;
    const WorkbookLimits& limits_;
    // Reused for every cell and bounded by cell_text_bytes, so a huge value costs no more memory
    // than the bound.
    TextCollector text_;
    uint64_t row_ = 0, col_ = 0;
};

// One worksheet part; nothing when it cannot be read or is not well formed, so that the sheet
// is left out.
Expected<std::optional<Sheet>, DecodeError> read_sheet(ZipArchive& zip, const Book& book, const SheetRef& ref,
                                                       Budget& budget) {
    auto source = zip.stream(ref.part);
    if (!source) {
        // As with shared strings, only TooLarge fails the open; a missing part just leaves the
        // sheet out.
        if (source.error() == ZipArchive::Fault::TooLarge) return part_failure(source.error(), ref.part);
        return std::optional<Sheet>();
    }
    xml::Reader reader(**source, budget.limits.xml_tag_bytes);
    GridBuilder grid(budget);
    auto walked = SheetWalk(reader, book, grid, budget.limits).run();
    if (!walked) {
        // Recognised errors (bounds, grid budget) fail the open, while malformed XML drops this
        // sheet, along with any cells already put.
        if (walked.error().recognised()) return walked.error();
        return std::optional<Sheet>();
    }
    auto sheet = grid.finish(ref.name);
    if (!sheet) return sheet.error();
    return std::optional<Sheet>(std::move(*sheet));
}

bool is_xml_part(std::string_view part) {
    // The suffix test ignores case, so "xl/Workbook.XML" passes and a part ending in ".bin" does
    // not.
    return part.size() >= 4 && strncasecmp(part.data() + part.size() - 4, ".xml", 4) == 0;
}

}  // namespace

ReadResult read_xlsx(ZipArchive& zip, Budget& budget) {
    auto part = main_part(zip, "xl/workbook.xml", budget.limits);
    if (!part) return part.error();
    // A main part that is not XML is answered as not_recognised, so the archive is not treated as
    // an xlsx.
    if (!is_xml_part(*part)) return DecodeError::not_recognised();
    Book book(budget.limits);
    auto opened = read_workbook(zip, *part, book, budget.limits);
    if (!opened) return opened.error();
    // read_workbook must have filled and frozen the Book first, since read_sheet is called with it
    // for the listed sheets.
    return read_listed_sheets(zip, book, budget, read_sheet);
}

}  // namespace kavlo::workbook
