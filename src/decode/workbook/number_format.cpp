#include "decode/workbook/number_format.h"

#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace kavlo::workbook {

double rk_value(uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// Built-in formats that show dates or times: 14-22 and 45-47 everywhere, 27-36 and 50-58 in
// the East Asian locales.
bool is_date_format_id(uint32_t id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format shows a date when a date or time letter (d, m, y, h, s) appears outside
// quoted text, brackets ([Red], [$-409]) and escaped or padding characters.
bool is_date_format_code(std::string_view code) {
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        switch (c) {
            case '"': {
                size_t end = code.find('"', i + 1);
                if (end == std::string_view::npos) return false;
                i = end;
                break;
            }
            case '[': {
                size_t end = code.find(']', i + 1);
                if (end == std::string_view::npos) return false;
                i = end;
                break;
            }
            case '\\':
            case '_':
            case '*': ++i; break;
            default:
                switch (std::tolower(static_cast<unsigned char>(c))) {
                    case 'd': case 'm': case 'y': case 'h': case 's': return true;
                    default: break;
                }
        }
    }
    return false;
}

void DateStyles::freeze() {
    xf_is_date_.assign(xf_formats_.size(), false);
    for (size_t i = 0; i < xf_formats_.size(); ++i) {
        auto it = date_codes_.find(xf_formats_[i]);
        xf_is_date_[i] = it != date_codes_.end() ? it->second : is_date_format_id(xf_formats_[i]);
    }
}

Cell DateStyles::number(double value, uint32_t xf) const {
    if (xf < xf_is_date_.size() && xf_is_date_[xf])
        return Cell::date_time(epoch_1904_ ? value + kEpoch1904Offset : value);
    return Cell::number(value);
}

namespace {

constexpr std::array<std::pair<uint8_t, std::string_view>, 8> kErrorCodes{{
    {0x00, "#NULL!"},
    {0x07, "#DIV/0!"},
    {0x0F, "#VALUE!"},
    {0x17, "#REF!"},
    {0x1D, "#NAME?"},
    {0x24, "#NUM!"},
    {0x2A, "#N/A"},
    {0x2B, "#DATA!"},  // "getting data": a value still being fetched
}};

}  // namespace

std::string_view error_text(uint8_t code) {
    for (auto& [c, text] : kErrorCodes)
        if (c == code) return text;
    return {};
}

std::string_view normalise_error_text(std::string_view text) {
    if (text == "#GETTING_DATA") return "#DATA!";
    for (auto& [c, known] : kErrorCodes)
        if (known == text) return known;
    return {};
}

}  // namespace kavlo::workbook
