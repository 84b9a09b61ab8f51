// Cell values and their display texts.
#include <algorithm>
#include <charconv>
#include <cmath>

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
    std::string out;
    display_into(out);
    return out;
}

void Cell::display_into(std::string& out) const {
    switch (kind_) {
        case Kind::Empty: out.clear(); return;
        case Kind::Int: out = std::to_string(int_); return;
        case Kind::Float:
        case Kind::DateTime: format_float_into(float_, out); return;
        case Kind::Bool: out = int_ ? "true" : "false"; return;
        case Kind::String:
        case Kind::DateTimeIso:
        case Kind::DurationIso:
        case Kind::Error: out = text_; return;
    }
    out.clear();
}

// The shortest round-trip digits come from to_chars in scientific form; they are then laid
// out positionally so that no exponent ever shows (1e-7 reads 0.0000001). Worked in stack
// buffers: readers display every number cell of a sheet.
std::string format_float(double v) {
    std::string out;
    format_float_into(v, out);
    return out;
}

void format_float_into(double v, std::string& out) {
    out.clear();
    if (std::isnan(v)) {
        out = "NaN";
        return;
    }
    if (std::isinf(v)) {
        out = v < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    // "d.ddde±xx": at most 17 significant digits, then the exponent.
    const char* end = res.ptr;
    const char* e_pos = std::find(p, end, 'e');
    char digits[32];
    int count = 0;
    for (; p != e_pos; ++p)
        if (*p != '.') digits[count++] = *p;
    const char* exponent_text = e_pos + 1;
    if (exponent_text != end && *exponent_text == '+') ++exponent_text;  // from_chars takes no '+'
    int exponent = 0;
    std::from_chars(exponent_text, end, exponent);
    while (count > 1 && digits[count - 1] == '0') --count;
    // The decimal point falls after `point` digits of `digits`.
    const int point = exponent + 1;
    const std::string_view all(digits, static_cast<size_t>(count));
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += all;
    } else if (point >= count) {
        out += all;
        out.append(static_cast<size_t>(point - count), '0');
    } else {
        out += all.substr(0, static_cast<size_t>(point));
        out.push_back('.');
        out += all.substr(static_cast<size_t>(point));
    }
}

}  // namespace kavlo
