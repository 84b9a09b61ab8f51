/*
 * Renders a reference rate sheet. Each currency's rates become an object keyed by column name, and
 * these sit beside the sheet's date, columns and publication time.
 */
#include "render/models.h"

namespace kavlo::render {

void write(Writer& w, const CurrencyRates& block) {
    w.object([&] {
        w.field("currency", block.currency);
        w.field("name", block.name);
        w.field("unit", block.unit);
        w.sink().key("rates");
        w.object([&] {
            // Both the keys and their number come from the sheet's own columns; each rate goes
            // through the ordinary value overloads.
            for (const auto& [column, rate] : block.rates) w.field(column, rate);
        });
    });
}

void write(Writer& w, const RateSheet& sheet) {
    w.object([&] {
        w.field("date", sheet.date);
        w.field("columns", sheet.columns);
        w.field("currencies", sheet.currencies);
        w.field("publishedAt", sheet.published_at);
        // This flag is written only when it is true, so its absence means false.
        if (sheet.figures_matched_by_order) w.field("figuresMatchedByOrder", true);
    });
}

}  // namespace kavlo::render
