#include "decode/workbook/xlsx.h"

#include <charconv>
#include <strings.h>

#include <cstring>

#include "base/utf8.h"
#include "decode/workbook/cell_ref.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"

namespace kavlo::workbook {

namespace {

// Whitespace-only text is kept where it is an element's only content (<t> </t>).
constexpr unsigned kXmlOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

struct SheetRef {
    std::string name;
    std::string part;
};

struct Book {
    std::vector<SheetRef> sheets;
    std::vector<std::string> strings;
    DateStyles styles;
};

// All character data directly inside an element.
void append_text(std::string& out, const pugi::xml_node& node) {
    for (auto c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters XML cannot carry are written as _xHHHH_ (a literal "_x" as _x005F_x).
std::string unescape_ooxml(std::string s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            int v = 0;
            bool hex = true;
            for (size_t k = 2; k < 6; ++k) {
                int h = hex_value(s[i + k]);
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

// A string item (<si> or <is>): its plain text and the text of its rich runs, without the
// phonetic guides.
std::string string_item(const pugi::xml_node& item) {
    std::string out;
    for (auto c = item.first_child(); c; c = c.next_sibling()) {
        auto name = local_name(c);
        if (name == "t") {
            append_text(out, c);
        } else if (name == "r") {
            if (auto t = child(c, "t")) append_text(out, t);
        }
    }
    return unescape_ooxml(std::move(out));
}

bool truthy(std::string_view v) { return v == "1" || v == "true"; }

std::optional<double> parse_number(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '+')) v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    double d;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return d;
}

Expected<bool, DecodeError> read_workbook(ZipArchive& zip, const std::string& part, Book& book) {
    auto buffer = zip.read(part);
    if (!buffer) return part_failure(buffer.error(), part);
    pugi::xml_document doc;
    if (!load_xml(doc, *buffer, kXmlOptions)) return DecodeError::not_recognised();
    auto root = doc.document_element();
    if (local_name(root) != "workbook") return DecodeError::not_recognised();
    if (auto pr = child(root, "workbookPr")) book.styles.set_1904(truthy(attribute(pr, "date1904").value()));
    auto rels = read_relationships(zip, part);
    if (!rels) return rels.error();
    for (auto s : child(root, "sheets").children()) {
        if (local_name(s) != "sheet") continue;
        auto rel = rels->find(attribute(s, "id").value());
        if (rel == rels->end() || !rel->second.is("worksheet")) continue;
        book.sheets.push_back({s.attribute("name").value(), rel->second.target});
    }
    for (auto& [id, rel] : *rels) {
        if (!rel.is("sharedStrings") && !rel.is("styles")) continue;
        auto data = zip.read(rel.target);
        if (!data) {
            if (data.error() == ZipArchive::Fault::TooLarge) return part_failure(data.error(), rel.target);
            continue;
        }
        pugi::xml_document d;
        if (!load_xml(d, *data, kXmlOptions)) continue;
        auto r = d.document_element();
        if (rel.is("sharedStrings")) {
            for (auto si : r.children())
                if (local_name(si) == "si") book.strings.push_back(string_item(si));
        } else {
            for (auto f : child(r, "numFmts").children())
                if (local_name(f) == "numFmt")
                    book.styles.add_format(f.attribute("numFmtId").as_uint(), f.attribute("formatCode").value());
            for (auto xf : child(r, "cellXfs").children())
                if (local_name(xf) == "xf") book.styles.add_xf(xf.attribute("numFmtId").as_uint());
        }
    }
    book.styles.freeze();
    return true;
}

Cell cell_value(const Book& book, const pugi::xml_node& c) {
    std::string_view type = c.attribute("t").value();
    if (type == "inlineStr") {
        auto is = child(c, "is");
        return is ? Cell::string(string_item(is)) : Cell();
    }
    auto v = child(c, "v");
    if (!v) return {};
    std::string_view text = v.child_value();
    if (type.empty() || type == "n") {
        auto number = parse_number(text);
        return number ? book.styles.number(*number, c.attribute("s").as_uint()) : Cell();
    }
    if (type == "s") {
        auto i = parse_number(text);
        if (!i || *i < 0 || *i >= static_cast<double>(book.strings.size())) return {};
        return Cell::string(book.strings[static_cast<size_t>(*i)]);
    }
    if (type == "str") return Cell::string(unescape_ooxml(std::string(text)));
    if (type == "b") return Cell::boolean(truthy(text));
    if (type == "e") {
        auto code = normalise_error_text(text);
        return code.empty() ? Cell() : Cell::error(std::string(code));
    }
    if (type == "d") return text.empty() ? Cell() : Cell::iso_date_time(std::string(text));
    return {};
}

// One worksheet part; nothing when it cannot be read, so that the sheet is left out.
Expected<std::optional<Sheet>, DecodeError> read_sheet(ZipArchive& zip, const Book& book, const SheetRef& ref,
                                                       Budget& budget) {
    auto buffer = zip.read(ref.part);
    if (!buffer) {
        if (buffer.error() == ZipArchive::Fault::TooLarge) return part_failure(buffer.error(), ref.part);
        return std::optional<Sheet>();
    }
    pugi::xml_document doc;
    if (!load_xml(doc, *buffer, kXmlOptions)) return std::optional<Sheet>();
    GridBuilder grid(budget);
    uint64_t row = 0;
    for (auto r : child(doc.document_element(), "sheetData").children()) {
        if (local_name(r) != "row") continue;
        auto number = r.attribute("r");
        row = number ? number.as_ullong() : row + 1;  // 1-based, as the file counts
        uint64_t col = 0;
        for (auto c : r.children()) {
            if (local_name(c) != "c") continue;
            auto ref_attr = c.attribute("r");
            CellRef at;
            if (ref_attr && parse_cell_ref(ref_attr.value(), at)) {
                row = at.row + 1;
                col = at.col + 1;
            } else {
                ++col;
            }
            if (row == 0 || row > budget.limits.rows || col == 0 || col > budget.limits.columns) continue;
            auto placed = grid.put(static_cast<uint32_t>(row - 1), static_cast<uint32_t>(col - 1), cell_value(book, c));
            if (!placed) return placed.error();
        }
    }
    auto sheet = grid.finish(ref.name);
    if (!sheet) return sheet.error();
    return std::optional<Sheet>(std::move(*sheet));
}

bool is_xml_part(std::string_view part) {
    return part.size() >= 4 && strncasecmp(part.data() + part.size() - 4, ".xml", 4) == 0;
}

}  // namespace

ReadResult read_xlsx(ZipArchive& zip, Budget& budget) {
    auto part = main_part(zip, "xl/workbook.xml");
    if (!part) return part.error();
    if (!is_xml_part(*part)) return DecodeError::not_recognised();
    Book book;
    auto opened = read_workbook(zip, *part, book);
    if (!opened) return opened.error();
    return read_listed_sheets(zip, book, budget, read_sheet);
}

}  // namespace kavlo::workbook
