/*
 * Hands each PDF page in order to the callback while gathering the text of the marker pages; a
 * missing PDF, a failed page walk and missing markers are reported in that order.
 */
#include "formats/common/pdf_pages.h"

#include <string>

namespace kavlo::pdf_pages {

Result<bool> read(Decoded& decoded, const std::optional<Markers>& markers,
                  const std::function<void(const pdf::Page&)>& read_page) {
    auto& pdf = decoded.pdf();
    if (!pdf) return pdf.error().to_kavlo_error();
    std::string first_pages_text;
    const auto recognised = [&] { return !markers || markers->found(first_pages_text); };
    pdf::PageWalk& pages = pdf->pages();
    for (const pdf::Page* page = pages.next(); page; page = pages.next()) {
        if (markers && page->number <= markers->pages) {
            first_pages_text += page->chars.all_text();
            // On the last marker page without the markers the walk stops before that page is
            // handed over; earlier pages already were.
            if (page->number == markers->pages && !recognised()) break;
        }
        read_page(*page);
    }
    if (pages.error()) return pages.error()->to_kavlo_error();
    if (!recognised()) return KavloError::invalid_format(std::string(markers->missing));
    return true;
}

}  // namespace kavlo::pdf_pages
