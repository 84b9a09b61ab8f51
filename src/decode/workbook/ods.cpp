#include "decode/workbook/ods.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/utf8.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"
#include "decode/workbook/xml_stream.h"

namespace kavlo::workbook {

namespace {

using xml::Event;

constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kCalcExtNamespace = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

uint64_t repeat(const xml::Reader& reader, std::string_view attr) {
    uint64_t v = 1;
    if (auto text = reader.attribute(attr)) std::from_chars(text->data(), text->data() + text->size(), v);
    return v == 0 ? 1 : v;
}

// The attribute that marks error cells lives in an extension namespace whose prefix varies
// between writers; it is looked up on the document element.
std::string error_type_attribute(const xml::Reader& root) {
    for (const xml::Attribute& a : root.attributes()) {
        if (a.name.starts_with("xmlns:") && a.value == kCalcExtNamespace)
            return std::string(a.name.substr(6)) + ":value-type";
    }
    return "calcext:value-type";
}

// One cell's attributes, kept from its start tag until its text has been read.
struct CellAttributes {
    std::string type, error_type, value, date_value, time_value, boolean_value;
    std::optional<std::string> string_value;
    uint64_t columns = 1;
};

// Walks content.xml as it streams in: the tables of the spreadsheet body, their rows (also
// inside header-row, row-group and rows containers) and cells, each cell's paragraphs.
class ContentWalk {
public:
    ContentWalk(xml::Reader& reader, Budget& budget) : reader_(reader), budget_(budget) {}

    // The sheets, or nothing when the document holds no spreadsheet body.
    Expected<std::optional<std::vector<Sheet>>, DecodeError> run() {
        auto root = until_start(1);
        if (!root) return root.error();
        if (!*root) return std::optional<std::vector<Sheet>>();
        error_type_ = error_type_attribute(reader_);
        auto body = first_child("office:body");
        if (!body || !*body) return body ? Expected<std::optional<std::vector<Sheet>>, DecodeError>(std::nullopt)
                                         : body.error();
        auto spreadsheet = first_child("office:spreadsheet");
        if (!spreadsheet || !*spreadsheet)
            return spreadsheet ? Expected<std::optional<std::vector<Sheet>>, DecodeError>(std::nullopt)
                               : spreadsheet.error();
        std::vector<Sheet> sheets;
        auto read = xml::each_child(reader_, [&]() -> Expected<bool, DecodeError> {
            if (reader_.name() != "table:table") return xml::skip(reader_);
            auto sheet = table();
            if (!sheet) return sheet.error();
            sheets.push_back(std::move(*sheet));
            return true;
        });
        if (!read) return read.error();
        return std::optional<std::vector<Sheet>>(std::move(sheets));
    }

private:
    const WorkbookLimits& limits() const { return budget_.limits; }

    // Reads on to the next Start at this depth; false when the document ends first.
    Expected<bool, DecodeError> until_start(size_t depth) {
        for (;;) {
            const Event event = reader_.next();
            if (event == Event::Failed) return reader_.error();
            if (event == Event::Finished) return false;
            if (event == Event::Start && reader_.depth() == depth) return true;
        }
    }

    // Within the current element: reads on to the Start of its first child with this name.
    Expected<bool, DecodeError> first_child(std::string_view name) {
        const size_t parent = reader_.depth();
        for (;;) {
            const Event event = reader_.next();
            if (event == Event::Failed) return reader_.error();
            if (event == Event::Finished || (event == Event::End && reader_.depth() < parent)) return false;
            if (event != Event::Start) continue;
            if (reader_.name() == name) return true;
            auto skipped = xml::skip(reader_);
            if (!skipped) return skipped;
        }
    }

    Expected<Sheet, DecodeError> table() {
        std::string name(reader_.attribute("table:name").value_or(""));
        GridBuilder grid(budget_);
        row_ = 0;
        auto read = rows(grid, 0);
        if (!read) return read.error();
        return grid.finish(std::move(name));
    }

    // Rows sit in the table or in (nested) header-row, row-group and rows containers; those
    // nested past the depth bound are read past.
    Expected<bool, DecodeError> rows(GridBuilder& grid, int depth) {
        if (depth > limits().xml_depth) return xml::skip(reader_);
        return xml::each_child(reader_, [&]() -> Expected<bool, DecodeError> {
            const std::string_view name = reader_.name();
            if (name == "table:table-row") return row(grid);
            if (name == "table:table-header-rows" || name == "table:table-row-group" || name == "table:table-rows")
                return rows(grid, depth + 1);
            return xml::skip(reader_);
        });
    }

    // Repeated rows and cells stand for copies; empty ones just move the position, so that
    // the trailing million blank rows of a sheet cost nothing.
    Expected<bool, DecodeError> row(GridBuilder& grid) {
        const uint64_t row_count = std::min(repeat(reader_, "table:number-rows-repeated"), limits().rows);
        uint64_t col = 0;
        auto read = xml::each_child(reader_, [&]() -> Expected<bool, DecodeError> {
            const std::string_view name = reader_.name();
            if (col >= limits().columns || (name != "table:table-cell" && name != "table:covered-table-cell"))
                return xml::skip(reader_);
            auto value = cell();
            if (!value) return value.error();
            const uint64_t col_count = std::min(value->second, limits().columns);
            auto placed = place(grid, value->first, row_count, col, col_count);
            col += col_count;
            return placed;
        });
        row_ = std::min(row_ + row_count, limits().rows);
        return read;
    }

    // A value repeated over a block of rows and columns. The block's far corner goes first,
    // so a block too large to lay out is refused before any copy is made.
    Expected<bool, DecodeError> place(GridBuilder& grid, const Cell& value, uint64_t row_count, uint64_t col,
                                      uint64_t col_count) {
        if (value.empty()) return true;
        const uint64_t max_row = limits().rows, max_col = limits().columns;
        uint64_t last_row = std::min(row_ + row_count, max_row) - 1;
        uint64_t last_col = std::min(col + col_count, max_col) - 1;
        if (last_row >= row_ && last_col >= col) {
            auto fits = grid.put(static_cast<uint32_t>(last_row), static_cast<uint32_t>(last_col), value);
            if (!fits) return fits;
        }
        for (uint64_t dr = 0; dr < row_count && row_ + dr < max_row; ++dr) {
            for (uint64_t dc = 0; dc < col_count && col + dc < max_col; ++dc) {
                auto placed = grid.put(static_cast<uint32_t>(row_ + dr), static_cast<uint32_t>(col + dc), value);
                if (!placed) return placed;
            }
        }
        return true;
    }

    // The cell whose Start was just read: its value and how many columns it repeats over.
    Expected<std::pair<Cell, uint64_t>, DecodeError> cell() {
        CellAttributes a;
        a.type = reader_.attribute("office:value-type").value_or("");
        a.error_type = reader_.attribute(error_type_).value_or("");
        a.value = reader_.attribute("office:value").value_or("");
        a.date_value = reader_.attribute("office:date-value").value_or("");
        a.time_value = reader_.attribute("office:time-value").value_or("");
        a.boolean_value = reader_.attribute("office:boolean-value").value_or("");
        if (auto sv = reader_.attribute("office:string-value")) a.string_value = std::string(*sv);
        a.columns = repeat(reader_, "table:number-columns-repeated");
        std::string text;
        auto read = cell_text(text);
        if (!read) return read.error();
        return std::pair{value_of(a, std::move(text)), a.columns};
    }

    Cell value_of(const CellAttributes& a, std::string text) const {
        const std::string_view type = a.type;
        if (a.error_type == "error") {
            auto code = normalise_error_text(text);
            return code.empty() ? Cell() : Cell::error(code);
        }
        if (type == "float" || type == "percentage" || type == "currency") {
            const std::string_view v = a.value;
            double d;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
            return ec == std::errc() && end == v.data() + v.size() ? Cell::number(d) : Cell();
        }
        if (type == "date") return a.date_value.empty() ? Cell() : Cell::iso_date_time(a.date_value);
        if (type == "time") return a.time_value.empty() ? Cell() : Cell::iso_duration(a.time_value);
        if (type == "boolean") return Cell::boolean(a.boolean_value == "true");
        if (a.string_value && type == "string") return Cell::string(*a.string_value);
        return text.empty() ? Cell() : Cell::string(text);
    }

    // The cell's paragraphs joined by line feeds.
    Expected<bool, DecodeError> cell_text(std::string& out) {
        bool first = true;
        return xml::each_child(reader_, [&]() -> Expected<bool, DecodeError> {
            const std::string_view name = reader_.name();
            if (name != "text:p" && name != "text:h") return xml::skip(reader_);
            if (!first && out.size() < limits().cell_text_bytes) out.push_back('\n');
            first = false;
            return paragraph(out, 0);
        });
    }

    // Bounds on what markup may make of a little input: nesting followed, spaces one <text:s>
    // may stand for, and the text of one cell.
    Expected<bool, DecodeError> paragraph(std::string& out, int depth) {
        if (depth > limits().xml_depth) return xml::skip(reader_);
        const size_t element = reader_.depth();
        const size_t max = limits().cell_text_bytes;
        for (;;) {
            const Event event = reader_.next();
            if (event == Event::Failed) return reader_.error();
            if (event == Event::End && reader_.depth() < element) return true;
            if (event == Event::Text) {
                if (out.size() < max) out.append(utf8::cut(reader_.text(), max - out.size()));
                continue;
            }
            if (event != Event::Start) continue;
            const std::string_view name = reader_.name();
            Expected<bool, DecodeError> read = true;
            if (name == "text:s") {
                const uint64_t spaces = std::min(repeat(reader_, "text:c"), limits().repeated_spaces);
                out.append(static_cast<size_t>(std::min<uint64_t>(spaces, max - std::min(max, out.size()))), ' ');
                read = xml::skip(reader_);
            } else if (name == "text:tab" || name == "text:line-break") {
                if (out.size() < max) out.push_back(name == "text:tab" ? '\t' : '\n');
                read = xml::skip(reader_);
            } else if (name == "office:annotation") {
                read = xml::skip(reader_);
            } else {
                read = paragraph(out, depth + 1);
            }
            if (!read) return read;
        }
    }

    xml::Reader& reader_;
    Budget& budget_;
    std::string error_type_;
    uint64_t row_ = 0;
};

bool is_spreadsheet(ZipArchive& zip) {
    if (!zip.has("mimetype")) return true;
    auto mime = zip.read("mimetype", kMimeType.size() + 64);
    if (!mime) return false;
    std::string_view text(mime->data(), mime->size());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text == kMimeType;
}

}  // namespace

ReadResult read_ods(ZipArchive& zip, Budget& budget) {
    if (!is_spreadsheet(zip)) return DecodeError::not_recognised();
    auto source = zip.stream("content.xml");
    if (!source) return part_failure(source.error(), "content.xml");
    xml::Reader reader(**source, budget.limits.xml_tag_bytes);
    auto sheets = ContentWalk(reader, budget).run();
    if (!sheets) return sheets.error();
    if (!*sheets) return DecodeError::not_recognised();
    std::stable_sort((*sheets)->begin(), (*sheets)->end(), [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
    return std::move(**sheets);
}

}  // namespace kavlo::workbook
