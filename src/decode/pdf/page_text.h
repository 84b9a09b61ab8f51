// The plain text of a page for probes: glyphs in content order, a space where a new text run
// starts after a gap and a line feed where it starts on another line.
#pragma once

#include <string>

#include "decode/pdf/text_sink.h"

namespace kavlo::pdf {

class PlainTextSink final : public TextSink {
public:
    void begin_page(int page_number, const MediaBox& media_box) override;
    void output_char(const Glyph& glyph) override;
    void begin_word() override { word_start_ = true; }
    void end_line() override {}
    void end_page() override {}

    std::string take_text() { return std::move(text_); }

private:
    std::string text_;
    double page_height_ = 0;
    double last_end_ = 100000.0;
    double last_baseline_ = 0;
    bool word_start_ = false;
};

}  // namespace kavlo::pdf
