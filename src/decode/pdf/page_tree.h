// The page tree counted before qpdf lists its pages: qpdf reads the whole tree at once and
// copies a page object for every listing after the first, so a page listed a hundred thousand
// times, or a hundred thousand pages, cost it seconds and gigabytes.
#pragma once

#include <cstddef>

class QPDF;

namespace kavlo::pdf {

// Throws LimitExceeded when the tree lists more than `max_pages` pages (a page listed twice
// counts twice) or holds more than `max_pages` inner nodes. Cycles are qpdf's to report.
void check_page_count(QPDF& qpdf, size_t max_pages);

}  // namespace kavlo::pdf
