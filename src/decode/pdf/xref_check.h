// The cross-reference streams qpdf reads while it opens a document (the one startxref names,
// and those its /Prev and /XRefStm entries lead to), checked on the raw bytes first: qpdf
// decodes such a stream whole and builds its object table from it before any bound of the
// text layer applies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/limits.h"

namespace kavlo::pdf {

// Why the document is refused, or nothing when every such stream keeps within the bounds
// (or cannot be read, which is qpdf's to recover from).
std::optional<std::string> check_xref_streams(std::span<const uint8_t> bytes, const PdfLimits& limits);

}  // namespace kavlo::pdf
