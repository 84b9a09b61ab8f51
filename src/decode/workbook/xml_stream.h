// XML read as a stream of events, a piece of the input at a time: the parts that hold a
// workbook's cells (xlsx sheets and shared strings, the OpenDocument content) are walked once,
// front to back, without a tree of the whole part, so memory follows the cells, not the markup.
//
// Elements, attributes, character data (entities and CDATA decoded, line ends normalised),
// comments, processing instructions and a document type declaration (skipped; no entity it
// declares is ever expanded). Names keep their prefix; `local_name` drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "decode/decode_error.h"
#include "decode/workbook/byte_source.h"

namespace kavlo::workbook::xml {

struct Attribute {
    std::string_view name;   // as written, with its prefix
    std::string_view value;  // entities decoded, white space characters as spaces
};

// Failed: the document is not well formed, a bound was crossed or the source failed; error()
// says which.
enum class Event { Start, End, Text, Finished, Failed };

class Reader {
public:
    // `max_tag_bytes` bounds one tag with its attributes, the only piece that must be held whole.
    Reader(ByteSource& source, size_t max_tag_bytes);

    // The next event. A document that is not well formed (an unclosed tag, an end tag with no
    // start, elements left open at the end) fails with DecodeError::not_recognised, a failing
    // source with its own error; after a failure every event is Failed.
    Event next();
    const DecodeError& error() const { return *error_; }

    // Start and End: the element's name as written. A self-closing element gives Start, then
    // End at once.
    std::string_view name() const { return name_; }
    // Start: its attributes.
    std::span<const Attribute> attributes() const { return attributes_; }
    std::optional<std::string_view> attribute(std::string_view name) const;
    // Text: a piece of character data; one run of text may come in several pieces.
    std::string_view text() const { return text_; }
    // Elements open around the event; a Start counts its own element, an End no longer does.
    size_t depth() const { return depth_; }

    // Reads on to the end of the element whose Start was the last event: End, or Failed.
    Event skip_element();

private:
    Event fail(DecodeError error);
    Event malformed();
    bool fill(size_t need);
    bool skip_past(std::string_view terminator);
    bool skip_declaration();
    Event markup();
    Event tag();
    Event end_tag();
    Event character_data();
    Event cdata();
    bool read_attributes(std::string_view inside);
    std::string_view available() const { return {buffer_.data() + pos_, end_ - pos_}; }

    ByteSource& source_;
    size_t max_tag_bytes_;
    std::vector<char> buffer_;
    size_t pos_ = 0, end_ = 0;
    bool source_done_ = false;
    bool in_cdata_ = false;
    bool pending_end_ = false;  // a self-closing element's End is due
    size_t depth_ = 0;
    std::optional<DecodeError> error_;
    std::string_view name_, text_;
    std::string decoded_;      // text with entities or line ends rewritten
    std::string values_;       // decoded attribute values of the current tag
    struct Span {
        std::string_view name;
        size_t offset, size;  // of the value in values_
    };
    std::vector<Span> spans_;
    std::vector<Attribute> attributes_;
};

// A name without its prefix ("x:row" and "row" are both "row").
std::string_view local_name(std::string_view name);

// Reader::skip_element as an error value, for walks that hand failures up.
Expected<bool, DecodeError> skip(Reader& reader);

// Calls `each` at the Start of every child element of the current one; `each` reads the child
// to its end and hands a failure up, which ends the walk.
template <typename Each>
Expected<bool, DecodeError> each_child(Reader& reader, Each each) {
    const size_t parent = reader.depth();
    for (;;) {
        const Event event = reader.next();
        if (event == Event::Failed) return reader.error();
        if (event == Event::End && reader.depth() < parent) return true;
        if (event != Event::Start) continue;
        auto read = each();
        if (!read) return read;
    }
}

}  // namespace kavlo::workbook::xml
