// The content walk: runs the page content streams of a document (and the Form XObjects they
// draw) through the text state machine and reports pages and glyphs to a sink.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "decode/pdf/text_sink.h"

class QPDF;

namespace kavlo::pdf {

// Walks the first `max_pages` pages (every page when absent). Returns the description of the
// failure that ended the walk, if one did; the sink has then seen only whole pages before it.
std::optional<std::string> walk_document(QPDF& qpdf, std::optional<size_t> max_pages, TextSink& sink);

}  // namespace kavlo::pdf
