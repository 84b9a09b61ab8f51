#include "decode/pdf/page_walk.h"

namespace kavlo::pdf {

namespace {

// Hands every callback of one walk to two sinks.
class TeeSink final : public TextSink {
public:
    TeeSink(TextSink& first, TextSink& second) : first_(first), second_(second) {}

    void begin_page(int page_number, const MediaBox& media_box) override {
        first_.begin_page(page_number, media_box);
        second_.begin_page(page_number, media_box);
    }
    void output_char(const Glyph& glyph) override {
        first_.output_char(glyph);
        second_.output_char(glyph);
    }
    void begin_word() override {
        first_.begin_word();
        second_.begin_word();
    }
    void end_line() override {
        first_.end_line();
        second_.end_line();
    }
    void end_page() override {
        first_.end_page();
        second_.end_page();
    }

private:
    TextSink& first_;
    TextSink& second_;
};

}  // namespace

PageWalk::PageWalk(QPDF& qpdf, const PdfLimits& limits)
    : qpdf_(qpdf), limits_(limits), walk_(std::make_unique<ContentWalk>(qpdf, limits)) {}

const Page* PageWalk::next() {
    if (page_ready_) {
        page_ready_ = false;
        ++handed_;
        return &page_;
    }
    if (!walk_) return nullptr;
    if (!walk_page(handed_, spatial_)) {
        finish();
        return nullptr;
    }
    ++handed_;
    return &page_;
}

bool PageWalk::walk_first_page_into(TextSink& also) {
    if (handed_ > 0 || page_ready_ || !walk_) {
        ContentWalk own(qpdf_, limits_);
        auto count = own.page_count();
        return count && (*count == 0 || own.walk_page(0, also));
    }
    TeeSink both(spatial_, also);
    page_ready_ = walk_page(0, both);
    if (!page_ready_) finish();
    return page_ready_ || !error_;
}

void PageWalk::finish() {
    walk_.reset();
    page_.chars = Chars();
}

// False at the end of the document, and on a failure, which is then kept.
bool PageWalk::walk_page(size_t index, TextSink& sink) {
    auto count = walk_->page_count();
    if (!count) {
        error_ = count.error();
        return false;
    }
    if (index >= *count) return false;
    auto walked = walk_->walk_page(index, sink);
    if (!walked) {
        error_ = walked.error();
        return false;
    }
    page_.number = index + 1;
    return true;
}

}  // namespace kavlo::pdf
