// The content walk: runs the page content streams of a document (and the Form XObjects they
// draw) through the text state machine and reports pages and glyphs to a sink.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/expected.h"
#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/pdf/text_sink.h"

class QPDF;

namespace kavlo::pdf {

// Walks the first `max_pages` pages (every page when absent). A failure ends the walk with
// "Extraction failed: ..."; the sink has then seen only whole pages before it.
Expected<bool, DecodeError> walk_document(QPDF& qpdf, std::optional<size_t> max_pages, TextSink& sink,
                                          const PdfLimits& limits);

}  // namespace kavlo::pdf
