// JSON text from a rendering: compact, every object's keys in ascending byte order, numbers as
// the shortest text that reads back as the same double. For tests, tools and callers who want
// JSON rather than Python objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/sink.h"

namespace kavlo::render {

class JsonTextSink final : public Sink {
public:
    // The text of the one value written so far.
    const std::string& text() const { return output_; }

    void begin_object() override;
    void key(std::string_view name) override;
    void end_object() override;
    void begin_array(size_t size) override;
    void end_array() override;
    void null() override;
    void boolean(bool value) override;
    void integer(int64_t value) override;
    void unsigned_integer(uint64_t value) override;
    void number(double value) override;
    void text(std::string_view value) override;

private:
    struct Member {
        std::string key;
        std::string value;
    };
    // An open object or array; frames are kept when closed so that their buffers are reused.
    struct Frame {
        bool is_object = false;
        std::vector<Member> members;  // objects
        size_t member_count = 0;
        std::string elements;  // arrays: the values so far, comma-separated
        size_t element_count = 0;
    };

    void emit(std::string_view value_text);
    Frame& open(bool is_object);

    std::vector<Frame> frames_;
    size_t depth_ = 0;
    std::string scratch_;
    std::string output_;
};

// JSON string syntax for a text: quoted, with quotes, backslashes and control characters escaped.
void append_json_string(std::string& out, std::string_view text);

}  // namespace kavlo::render
