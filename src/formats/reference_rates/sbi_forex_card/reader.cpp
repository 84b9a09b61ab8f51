/*
 * Recognises and reads the rate sheet PDF. probe looks only at the first page's text: it needs the
 * card title, and it answers strongly when "/INR" is also printed. parse turns every page into
 * cells, then requires a text layer and the title on the first page, and reads the date from the
 * first page. It then finds the first page naming the reference rates, adds its continuation
 * pages, and reads columns, the per-hundred note and the currency rows in that order.
 * currency_rows needs both earlier results, and together they build the RateSheet.
 */
#include "formats/reference_rates/sbi_forex_card/reader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/text.h"
#include "formats/common/pdf_pages.h"
#include "formats/reference_rates/sbi_forex_card/cells.h"
#include "formats/reference_rates/sbi_forex_card/columns.h"
#include "formats/reference_rates/sbi_forex_card/continuation.h"
#include "formats/reference_rates/sbi_forex_card/currency_rows.h"
#include "formats/reference_rates/sbi_forex_card/front_markers.h"
#include "formats/reference_rates/sbi_forex_card/page_text.h"
#include "formats/reference_rates/sbi_forex_card/sheet_date.h"
#include "model/rate_sheet.h"

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

using Pages = std::vector<std::vector<Cell>>;

std::optional<size_t> rates_page(const Pages& pages) {
    for (size_t p = 0; p < pages.size(); ++p)
        if (names_reference_rates(page_text(pages[p]))) return p;
    return std::nullopt;
}

RateSheet build_sheet(const SheetDate& when, const Columns& headings, CurrencyRowsResult rows) {
    RateSheet sheet;
    sheet.date = when.date;
    if (when.time_of_day)
        sheet.published_at = ist_to_utc(date::local_seconds{date::local_days{when.date}} + *when.time_of_day);
    for (const Column& c : headings.columns) sheet.columns.push_back(c.key);
    sheet.currencies = std::move(rows.rows);
    sheet.figures_matched_by_order = rows.matched_by_order;
    return sheet;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    auto& pdf = decoded.pdf();
    if (!pdf.ok()) return ProbeAnswer::no();
    std::string text = to_upper(pdf->page1_text());
    if (!contains(text, kTitle)) return ProbeAnswer::no();
    if (contains(text, kRupeeQuote)) return ProbeAnswer::strong("sbi-forex-card-rates");
    return ProbeAnswer::weak("sbi-forex-card-title");
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest&) {
    Pages pages;
    bool has_text_layer = false;
    Result<bool> read = pdf_pages::read(decoded, std::nullopt, [&](const pdf::Page& page) {
        // A page counts as having text when it has any characters, even if read_cells drops them
        // all as unplaceable.
        has_text_layer = has_text_layer || !page.chars.empty();
        pages.push_back(read_cells(page.chars));
    });
    if (!read) return read.error();
    if (!has_text_layer)
        return KavloError::invalid_format(
            "No text layer: every page of this PDF is drawn as shapes or images, with no text to read, so it cannot "
            "be read as an SBI forex card rate sheet without OCR");

    // pages.front() is safe here: with no pages, has_text_layer stays false and parse has already
    // returned.
    if (!contains(page_text(pages.front()), kTitle))
        return KavloError::invalid_format("Not an SBI forex card rate sheet: no rate card title found");
    Result<SheetDate> when = sheet_date(pages.front(), decoded.pdf()->creation_date());
    if (!when) return when.error();

    std::optional<size_t> rates = rates_page(pages);
    if (!rates) return KavloError::parse("SBI forex card rate sheet has no reference rates table");
    // Cells of pages that continue the table are appended here, shifted right beyond the table's
    // right edge.
    std::vector<Cell> table = with_continuations(pages, *rates);

    Result<Columns> headings = columns(table);
    if (!headings) return headings.error();
    Result<std::set<std::string>> per_hundred = per_hundred_currencies(table);
    if (!per_hundred) return per_hundred.error();
    Result<CurrencyRowsResult> rows = currency_rows(table, *headings, *per_hundred);
    if (!rows) return rows.error();
    // Empty means no cell anywhere on the table read as a currency code.
    if (rows->rows.empty()) return KavloError::parse("SBI forex card rate sheet quotes no currencies");

    // A rate sheet has nothing to cross-check: its report stays empty.
    ValidationReport report;
    report.finalize();
    return Parsed{build_sheet(*when, *headings, std::move(*rows)), std::move(report)};
}

}  // namespace kavlo::reference_rates::sbi_forex_card
