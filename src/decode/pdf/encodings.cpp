/*
 * Looks up the named base encodings and turns glyph names into UTF-8 text. glyph_name_to_unicode
 * splits a name into components. Each component is tried against the Zapf Dingbats names (for that
 * font only), then the glyph list, then the uniXXXX and uXXXX forms.
 */
#include "decode/pdf/encodings.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/utf8.h"
#include "decode/pdf/pdf_tables.h"

namespace kavlo::pdf {

namespace {

struct NamedEncoding {
    std::string_view name;
    EncodingTable table;
};

const NamedEncoding kEncodings[] = {
    {"StandardEncoding", tables::standard_encoding},
    {"WinAnsiEncoding", tables::win_ansi_encoding},
    {"MacRomanEncoding", tables::mac_roman_encoding},
    {"MacExpertEncoding", tables::mac_expert_encoding},
    {"PDFDocEncoding", tables::pdf_doc_encoding},
    {"SymbolEncoding", tables::symbol_encoding},
    {"ZapfDingbatsEncoding", tables::zapf_dingbats_encoding},
};

// This is a binary search, so each table must be sorted by name.
const char* find_text(const tables::NamedText* table, size_t size, std::string_view name) {
    auto end = table + size;
    auto it = std::lower_bound(table, end, name,
                               [](const tables::NamedText& row, std::string_view key) { return row.name < key; });
    if (it == end || it->name != name) return nullptr;
    return it->text;
}

// Lower-case hex digits are rejected, so uni00e9 gives nothing.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<char32_t> read_hex(std::string_view digits) {
    char32_t value = 0;
    for (char c : digits) {
        int v = hex_value(c);
        if (v < 0) return std::nullopt;
        value = value * 16 + static_cast<char32_t>(v);
    }
    return value;
}

// Surrogates and anything past U+10FFFF are excluded.
bool is_scalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// "uni" followed by groups of four upper-case hex digits, each a BMP scalar value.
bool append_uni(std::string& out, std::string_view hex) {
    if (hex.empty() || hex.size() % 4 != 0) return false;
    // The text is built separately so that a bad group anywhere leaves out unchanged: uni00410042
    // adds AB, while uni0041D800 adds nothing.
    std::string text;
    for (size_t i = 0; i < hex.size(); i += 4) {
        auto cp = read_hex(hex.substr(i, 4));
        if (!cp || !is_scalar(*cp)) return false;
        utf8::append(text, *cp);
    }
    out += text;
    return true;
}

// "u" followed by four to six upper-case hex digits naming one scalar value.
bool append_u(std::string& out, std::string_view hex) {
    if (hex.size() < 4 || hex.size() > 6) return false;
    auto cp = read_hex(hex);
    if (!cp || !is_scalar(*cp)) return false;
    utf8::append(out, *cp);
    return true;
}

void append_component(std::string& out, std::string_view component, bool zapf_dingbats) {
    if (zapf_dingbats) {
        if (const char* text = find_text(tables::zapf_dingbats_names, tables::zapf_dingbats_names_size, component)) {
            out += text;
            return;
        }
    }
    if (const char* text = find_text(tables::glyph_list, tables::glyph_list_size, component)) {
        out += text;
        return;
    }
    if (component.starts_with("uni") && append_uni(out, component.substr(3))) return;
    // A uniXXXX component that failed also reaches this line, and it fails again because 'n' isn't
    // a hex digit.
    if (component.starts_with("u")) append_u(out, component.substr(1));
}

}  // namespace

EncodingTable base_encoding(std::string_view name) {
    for (const auto& entry : kEncodings) {
        if (entry.name == name) return entry.table;
    }
    return nullptr;
}

EncodingTable standard_encoding() { return tables::standard_encoding; }
EncodingTable symbol_encoding() { return tables::symbol_encoding; }
EncodingTable zapf_dingbats_encoding() { return tables::zapf_dingbats_encoding; }

std::string glyph_name_to_unicode(std::string_view name, bool zapf_dingbats) {
    // For example, f_i.alt becomes f_i, and then f and i are looked up in turn.
    name = name.substr(0, name.find('.'));
    std::string out;
    while (true) {
        size_t underscore = name.find('_');
        append_component(out, name.substr(0, underscore), zapf_dingbats);
        if (underscore == std::string_view::npos) break;
        name.remove_prefix(underscore + 1);
    }
    return out;
}

}  // namespace kavlo::pdf
