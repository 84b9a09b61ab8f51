// How PDF readers receive a statement: its pages one at a time, in order, each laid out into
// positioned characters (pdf::Page) that are gone once the next page is read. A reader groups
// each page into lines or cells as it comes and keeps only those.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "decode/decoded.h"

namespace kavlo::pdf_pages {

// The marks by which a reader knows its statement: found in the text of the first `pages`
// pages (their characters in content order, with nothing between them, pages run together).
struct Markers {
    size_t pages = 1;
    bool (*found)(std::string_view first_pages_text) = nullptr;
    std::string_view missing;  // the invalid_format message when they are not found
};

// Hands every page of the decoded PDF to `read_page`. Fails with the document's own error when it
// does not open or a page cannot be laid out, and with `markers.missing` (reading no page past
// the marker pages) when the markers are not found.
Result<bool> read(Decoded& decoded, const std::optional<Markers>& markers,
                  const std::function<void(const pdf::Page&)>& read_page);

}  // namespace kavlo::pdf_pages
