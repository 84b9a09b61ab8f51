// Cell values and their display texts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/utf8.h"
#include "decode/workbook/sheets.h"

namespace kavlo {

static_assert(sizeof(Cell) == 16, "a cell is laid out millions of times");

// The value's eight bytes are copied as bytes, whichever member they hold.
Cell::Cell(const Cell& other) : kind_(other.kind_), size_(other.size_) {
    if (other.on_heap()) {
        heap_ = new char[size_];
        std::memcpy(heap_, other.heap_, size_);
    } else {
        std::memcpy(inline_, other.inline_, kInline);
    }
}

Cell::Cell(Cell&& other) noexcept : kind_(other.kind_), size_(other.size_) {
    std::memcpy(inline_, other.inline_, kInline);
    other.kind_ = Kind::Empty;
    other.size_ = 0;
}

Cell& Cell::operator=(const Cell& other) {
    if (this != &other) *this = Cell(other);
    return *this;
}

Cell& Cell::operator=(Cell&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = other.kind_;
        size_ = other.size_;
        std::memcpy(inline_, other.inline_, kInline);
        other.kind_ = Kind::Empty;
        other.size_ = 0;
    }
    return *this;
}

Cell::~Cell() { release(); }

void Cell::release() {
    if (on_heap()) delete[] heap_;
    size_ = 0;
}

Cell Cell::with_text(Kind kind, std::string_view text) {
    Cell c;
    c.kind_ = kind;
    // Readers cut cell text to a megabyte long before this; the size field holds 4 GB.
    c.size_ = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
    if (c.on_heap()) c.heap_ = new char[c.size_];
    std::memcpy(c.on_heap() ? c.heap_ : c.inline_, text.data(), c.size_);
    return c;
}

Cell Cell::cut(size_t bytes) const {
    if (text().size() <= bytes) return *this;
    return with_text(kind_, utf8::cut(text(), bytes));
}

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

Cell Cell::string(std::string_view v) { return with_text(Kind::String, v); }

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

Cell Cell::iso_date_time(std::string_view v) { return with_text(Kind::DateTimeIso, v); }

Cell Cell::iso_duration(std::string_view v) { return with_text(Kind::DurationIso, v); }

Cell Cell::error(std::string_view code) { return with_text(Kind::Error, code); }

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
        case Kind::Error: out = text(); return;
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
