// SpatialOutputDev: records every shown glyph as a CharItem in top-down page coordinates,
// with the walk's own line breaks as line-start flags.
#pragma once

#include <vector>

#include "decode/pdf/layout.h"
#include "decode/pdf/text_sink.h"

namespace kavlo::pdf {

class SpatialOutputDev final : public TextSink {
public:
    void begin_page(int page_number, const MediaBox& media_box) override;
    void output_char(const Glyph& glyph) override;
    void begin_word() override {}
    void end_line() override { pending_line_start_ = true; }
    void end_page() override;

    Layout take_layout() { return std::move(layout_); }

private:
    Layout layout_;
    std::vector<CharItem> chars_;
    std::vector<bool> line_starts_;
    double page_height_ = 0;
    bool pending_line_start_ = true;
};

}  // namespace kavlo::pdf
