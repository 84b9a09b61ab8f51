// The content walk: runs the page content streams of a document (and the Form XObjects they
// draw) through the text state machine and reports pages and glyphs to a sink.
#pragma once

#include <cstddef>
#include <memory>

#include "base/expected.h"
#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/pdf/text_sink.h"

class QPDF;

namespace kavlo::pdf {

// One walk over a document, a page at a time. Its pages share the walk's bounds (decoded
// bytes, tokens, glyphs, form draws) and its loaded fonts, so a document costs the same
// walked page by page as walked at once.
class ContentWalk {
public:
    ContentWalk(QPDF& qpdf, const PdfLimits& limits);
    ~ContentWalk();

    Expected<size_t, DecodeError> page_count();
    // Walks the page at `index` (from 0) into the sink. A failure ("Extraction failed: ...")
    // leaves the sink in the middle of the page; the walk is then not to be continued.
    Expected<bool, DecodeError> walk_page(size_t index, TextSink& sink);

private:
    class Walker;
    QPDF& qpdf_;
    const PdfLimits& limits_;
    bool pages_counted_ = false;
    std::unique_ptr<Walker> walker_;
};

}  // namespace kavlo::pdf
