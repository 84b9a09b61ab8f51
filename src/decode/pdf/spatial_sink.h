// SpatialOutputDev: records every shown glyph of a page as a CharItem in top-down page
// coordinates, with the walk's own line breaks as line-start flags.
#pragma once

#include "decode/pdf/chars.h"
#include "decode/pdf/text_sink.h"

namespace kavlo::pdf {

class SpatialOutputDev final : public TextSink {
public:
    // Each page begun empties `out` (keeping its buffers) and fills it again.
    explicit SpatialOutputDev(Chars& out) : out_(out) {}

    void begin_page(int page_number, const MediaBox& media_box) override;
    void output_char(const Glyph& glyph) override;
    void begin_word() override {}
    void end_line() override { pending_line_start_ = true; }
    void end_page() override {}

private:
    Chars& out_;
    double page_height_ = 0;
    bool pending_line_start_ = true;
};

}  // namespace kavlo::pdf
