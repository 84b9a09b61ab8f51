/*
 * JsonTextSink builds JSON text on a stack of frames. begin_object and begin_array push a frame
 * through open. Each scalar, and each container once it closes, hands its finished text to emit.
 * emit stores that text as the value of the open object's last key, appends it to the open array,
 * or, at depth zero, makes it the whole output. Objects hold their members until end_object, which
 * sorts them by key before joining them, while arrays keep arrival order. Inside an object each
 * value must follow a key() call.
 */
#include "render/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

namespace kavlo::render {

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    // Only 0x00 to 0x1f reach here, so the text is always six characters plus the
                    // terminator, which fits the eight-byte buffer.
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

JsonTextSink::Frame& JsonTextSink::open(bool is_object) {
    // A spare frame exists only when depth_ is below frames_.size(); reusing it keeps its members
    // and elements buffers, which is why every count is reset below.
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.is_object = is_object;
    frame.member_count = 0;
    frame.elements.clear();
    frame.element_count = 0;
    return frame;
}

void JsonTextSink::emit(std::string_view value_text) {
    // At depth zero the value is a whole document, and assign replaces any earlier one, so text()
    // holds only the last top-level value written.
    if (depth_ == 0) {
        output_.assign(value_text);
        return;
    }
    Frame& frame = frames_[depth_ - 1];
    if (frame.is_object) {
        // The value belongs to the most recent key, so key() must come first; with member_count at
        // zero this indexes before the first member.
        frame.members[frame.member_count - 1].value.assign(value_text);
    } else {
        // A comma goes before every element but the first: [1], then [1,2].
        if (frame.element_count++ > 0) frame.elements += ',';
        frame.elements.append(value_text);
    }
}

void JsonTextSink::begin_object() { open(true); }

void JsonTextSink::key(std::string_view name) {
    Frame& frame = frames_[depth_ - 1];
    // Members beyond member_count are left over from an earlier object in this frame and are
    // overwritten rather than cleared.
    if (frame.member_count == frame.members.size()) frame.members.emplace_back();
    frame.members[frame.member_count++].key.assign(name);
}

void JsonTextSink::end_object() {
    // The pre-decrement makes emit below see the parent frame, or depth zero for the outermost
    // container.
    Frame& frame = frames_[--depth_];
    auto members = std::span(frame.members).first(frame.member_count);
    // std::string compares bytes as unsigned char, so "B" sorts before "a"; stable_sort keeps
    // duplicate keys in the order they were written.
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    std::string text = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) text += ',';
        append_json_string(text, members[i].key);
        text += ':';
        text += members[i].value;
    }
    text += '}';
    emit(text);
}

// The size hint is not needed, because elements grow as values arrive.
void JsonTextSink::begin_array(size_t) { open(false); }

void JsonTextSink::end_array() {
    Frame& frame = frames_[--depth_];
    std::string text = "[" + frame.elements + "]";
    emit(text);
}

void JsonTextSink::null() { emit("null"); }
void JsonTextSink::boolean(bool value) { emit(value ? "true" : "false"); }
void JsonTextSink::integer(int64_t value) { emit(std::to_string(value)); }
void JsonTextSink::unsigned_integer(uint64_t value) { emit(std::to_string(value)); }

void JsonTextSink::number(double value) {
    // JSON has no spelling for infinities and NaN.
    if (!std::isfinite(value)) return emit("null");
    char buffer[32];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // double, so 0.1 gives "0.1" and 1e21 gives "1e+21".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
    // Keep a number that is a double recognisable as one ("12.0", not "12").
    if (digits.find_first_of(".eE") == std::string_view::npos) {
        // 12.0 comes out as "12", which has no '.', 'e' or 'E', so ".0" is added to give "12.0".
        scratch_.assign(digits).append(".0");
        return emit(scratch_);
    }
    emit(digits);
}

void JsonTextSink::text(std::string_view value) {
    // scratch_ is shared with number(); emit copies out of it before either can reuse it.
    scratch_.clear();
    append_json_string(scratch_, value);
    emit(scratch_);
}

}  // namespace kavlo::render
