// The pages of a document laid out one at a time. A reader takes a page, reads it into lines
// or cells and goes on to the next: only one page's characters are held at once, in buffers
// reused from page to page, and the fonts loaded for one page serve the next.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/pdf/chars.h"
#include "decode/pdf/content_walk.h"
#include "decode/pdf/spatial_sink.h"

class QPDF;

namespace kavlo::pdf {

struct Page {
    size_t number = 0;  // from 1
    Chars chars;        // in the order the page's content shows them
};

class PageWalk {
public:
    PageWalk(QPDF& qpdf, const PdfLimits& limits);

    // The next page, valid until the next call; nullptr after the last page and after a
    // failure, which error() then holds. A failure hands out nothing of the failed page. Once
    // the walk has ended, its buffers and loaded fonts are given back.
    const Page* next();
    const std::optional<DecodeError>& error() const { return error_; }

    // Whether no page has been handed out yet.
    bool at_start() const { return handed_ == 0; }

    // Walks page 1 into `also` as well: before any page is walked, this walk lays out page 1
    // at the same time and its first next() hands it without walking it again; otherwise a
    // walk of its own runs. False when page 1 fails; a document without pages passes.
    bool walk_first_page_into(TextSink& also);

private:
    std::optional<size_t> page_count();
    bool walk_page(size_t index, TextSink& sink);
    void finish();

    QPDF& qpdf_;
    const PdfLimits& limits_;
    std::unique_ptr<ContentWalk> walk_;  // null once the walk has ended
    Page page_;
    SpatialOutputDev spatial_{page_.chars};
    size_t handed_ = 0;
    bool page_ready_ = false;  // page_ holds the next page, walked but not yet handed out
    std::optional<DecodeError> error_;
};

}  // namespace kavlo::pdf
