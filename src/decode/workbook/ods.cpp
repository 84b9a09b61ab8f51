#include "decode/workbook/ods.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "decode/workbook/cell_ref.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"

namespace kavlo::workbook {

namespace {

constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kCalcExtNamespace = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
bool named(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

uint64_t repeat(const pugi::xml_node& n, const char* attr) {
    uint64_t v = n.attribute(attr).as_ullong(1);
    return v == 0 ? 1 : v;
}

// Bounds on what markup may make of a little input: nesting followed, spaces one <text:s> may
// stand for, and the text of one cell.
void append_paragraph(std::string& out, const pugi::xml_node& node, int depth, const WorkbookLimits& limits) {
    if (depth > limits.xml_depth) return;
    for (auto c = node.first_child(); c && out.size() < limits.cell_text_bytes; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
        } else if (c.type() != pugi::node_element) {
            continue;
        } else if (named(c, "text:s")) {
            out.append(static_cast<size_t>(std::min(repeat(c, "text:c"), limits.repeated_spaces)), ' ');
        } else if (named(c, "text:tab")) {
            out.push_back('\t');
        } else if (named(c, "text:line-break")) {
            out.push_back('\n');
        } else if (!named(c, "office:annotation")) {
            append_paragraph(out, c, depth + 1, limits);
        }
    }
    if (out.size() > limits.cell_text_bytes) out.resize(limits.cell_text_bytes);
}

// The cell's paragraphs joined by line feeds.
std::string cell_text(const pugi::xml_node& cell, const WorkbookLimits& limits) {
    std::string out;
    bool first = true;
    for (auto p : cell.children()) {
        if (!named(p, "text:p") && !named(p, "text:h")) continue;
        if (!first) out.push_back('\n');
        first = false;
        append_paragraph(out, p, 0, limits);
    }
    return out;
}

// The attribute that marks error cells lives in an extension namespace whose prefix varies
// between writers; it is looked up on the document element.
std::string error_type_attribute(const pugi::xml_node& root) {
    for (auto a : root.attributes()) {
        std::string_view name = a.name();
        if (name.starts_with("xmlns:") && a.value() == kCalcExtNamespace)
            return std::string(name.substr(6)) + ":value-type";
    }
    return "calcext:value-type";
}

Cell cell_value(const pugi::xml_node& cell, const std::string& error_type, const WorkbookLimits& limits) {
    std::string_view type = cell.attribute("office:value-type").value();
    if (std::strcmp(cell.attribute(error_type.c_str()).value(), "error") == 0) {
        auto code = normalise_error_text(cell_text(cell, limits));
        return code.empty() ? Cell() : Cell::error(std::string(code));
    }
    if (type == "float" || type == "percentage" || type == "currency") {
        std::string_view v = cell.attribute("office:value").value();
        double d;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
        return ec == std::errc() && end == v.data() + v.size() ? Cell::number(d) : Cell();
    }
    if (type == "date") {
        std::string v = cell.attribute("office:date-value").value();
        return v.empty() ? Cell() : Cell::iso_date_time(std::move(v));
    }
    if (type == "time") {
        std::string v = cell.attribute("office:time-value").value();
        return v.empty() ? Cell() : Cell::iso_duration(std::move(v));
    }
    if (type == "boolean") return Cell::boolean(std::strcmp(cell.attribute("office:boolean-value").value(), "true") == 0);
    if (auto sv = cell.attribute("office:string-value"); sv && type == "string") return Cell::string(sv.value());
    auto text = cell_text(cell, limits);
    return text.empty() ? Cell() : Cell::string(std::move(text));
}

class TableReader {
public:
    TableReader(GridBuilder& grid, const std::string& error_type) : grid_(grid), error_type_(error_type) {}

    // Rows sit in the table or in (nested) header-row, row-group and rows containers.
    Expected<bool, DecodeError> rows(const pugi::xml_node& parent, int depth) {
        if (depth > grid_.limits().xml_depth) return true;
        for (auto n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            if (named(n, "table:table-row")) {
                auto done = row(n);
                if (!done) return done;
            } else if (named(n, "table:table-header-rows") || named(n, "table:table-row-group") ||
                       named(n, "table:table-rows")) {
                auto done = rows(n, depth + 1);
                if (!done) return done;
            }
        }
        return true;
    }

private:
    // Repeated rows and cells stand for copies; empty ones just move the position, so that
    // the trailing million blank rows of a sheet cost nothing.
    Expected<bool, DecodeError> row(const pugi::xml_node& r) {
        const uint64_t kMaxRowIndex = grid_.limits().rows, kMaxColIndex = grid_.limits().columns;
        uint64_t row_count = std::min(repeat(r, "table:number-rows-repeated"), kMaxRowIndex);
        uint64_t col = 0;
        for (auto c = r.first_child(); c && col < kMaxColIndex; c = c.next_sibling()) {
            if (!named(c, "table:table-cell") && !named(c, "table:covered-table-cell")) continue;
            uint64_t col_count = std::min(repeat(c, "table:number-columns-repeated"), kMaxColIndex);
            Cell value = cell_value(c, error_type_, grid_.limits());
            if (!value.empty()) {
                // The block's far corner goes first, so a block too large to lay out is
                // refused before any copy is made.
                uint64_t last_row = std::min(row_ + row_count, kMaxRowIndex) - 1;
                uint64_t last_col = std::min(col + col_count, kMaxColIndex) - 1;
                if (last_row >= row_ && last_col >= col) {
                    auto fits = grid_.put(static_cast<uint32_t>(last_row), static_cast<uint32_t>(last_col), value);
                    if (!fits) return fits;
                }
                for (uint64_t dr = 0; dr < row_count && row_ + dr < kMaxRowIndex; ++dr) {
                    for (uint64_t dc = 0; dc < col_count && col + dc < kMaxColIndex; ++dc) {
                        auto placed = grid_.put(static_cast<uint32_t>(row_ + dr), static_cast<uint32_t>(col + dc), value);
                        if (!placed) return placed;
                    }
                }
            }
            col += col_count;
        }
        row_ = std::min(row_ + row_count, kMaxRowIndex);
        return true;
    }

    GridBuilder& grid_;
    const std::string& error_type_;
    uint64_t row_ = 0;
};

bool is_spreadsheet(ZipArchive& zip) {
    if (!zip.has("mimetype")) return true;
    auto mime = zip.read("mimetype");
    if (!mime) return false;
    std::string_view text(mime->data(), mime->size());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text == kMimeType;
}

}  // namespace

ReadResult read_ods(ZipArchive& zip, Budget& budget) {
    if (!is_spreadsheet(zip)) return DecodeError::not_recognised();
    auto buffer = zip.read("content.xml");
    if (!buffer) return part_failure(buffer.error(), "content.xml");
    pugi::xml_document doc;
    if (!load_xml(doc, *buffer, pugi::parse_default | pugi::parse_ws_pcdata)) return DecodeError::not_recognised();
    auto root = doc.document_element();
    auto spreadsheet = root.child("office:body").child("office:spreadsheet");
    std::string error_type = error_type_attribute(root);
    if (!spreadsheet) return DecodeError::not_recognised();
    std::vector<Sheet> sheets;
    for (auto table : spreadsheet.children("table:table")) {
        GridBuilder grid(budget);
        auto read = TableReader(grid, error_type).rows(table, 0);
        if (!read) return read.error();
        auto sheet = grid.finish(table.attribute("table:name").value());
        if (!sheet) return sheet.error();
        sheets.push_back(std::move(*sheet));
    }
    std::stable_sort(sheets.begin(), sheets.end(), [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
    return sheets;
}

}  // namespace kavlo::workbook
