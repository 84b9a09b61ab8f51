// Cell values and their display texts.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "decode/workbook/sheets.h"

namespace kavlo {

Cell Cell::integer(int64_t v) {
    Cell c;
    c.kind_ = Kind::Int;
    c.int_ = v;
    return c;
}

Cell Cell::number(double v) {
    Cell c;
    c.kind_ = Kind::Float;
    c.float_ = v;
    return c;
}

Cell Cell::string(std::string v) {
    Cell c;
    c.kind_ = Kind::String;
    c.text_ = std::move(v);
    return c;
}

Cell Cell::boolean(bool v) {
    Cell c;
    c.kind_ = Kind::Bool;
    c.int_ = v ? 1 : 0;
    return c;
}

Cell Cell::date_time(double serial) {
    Cell c;
    c.kind_ = Kind::DateTime;
    c.float_ = serial;
    return c;
}

Cell Cell::iso_date_time(std::string v) {
    Cell c;
    c.kind_ = Kind::DateTimeIso;
    c.text_ = std::move(v);
    return c;
}

Cell Cell::iso_duration(std::string v) {
    Cell c;
    c.kind_ = Kind::DurationIso;
    c.text_ = std::move(v);
    return c;
}

Cell Cell::error(std::string code) {
    Cell c;
    c.kind_ = Kind::Error;
    c.text_ = std::move(code);
    return c;
}

std::string Cell::display() const {
    switch (kind_) {
        case Kind::Empty: return {};
        case Kind::Int: return std::to_string(int_);
        case Kind::Float:
        case Kind::DateTime: return format_float(float_);
        case Kind::Bool: return int_ ? "true" : "false";
        case Kind::String:
        case Kind::DateTimeIso:
        case Kind::DurationIso:
        case Kind::Error: return text_;
    }
    return {};
}

// The shortest round-trip digits come from to_chars in scientific form; they are then laid
// out positionally so that no exponent ever shows (1e-7 reads 0.0000001).
std::string format_float(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    size_t e_pos = sci.find('e');
    std::string digits;
    for (char ch : sci.substr(0, e_pos))
        if (ch != '.') digits.push_back(ch);
    int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The decimal point falls after `point` digits of `digits`.
    int point = exponent + 1;
    int count = static_cast<int>(digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += digits;
    } else if (point >= count) {
        out += digits;
        out.append(static_cast<size_t>(point - count), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(point));
        out.push_back('.');
        out.append(digits, static_cast<size_t>(point), std::string::npos);
    }
    return out;
}

}  // namespace kavlo
