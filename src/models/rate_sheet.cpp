#include "models/rate_sheet.h"

namespace kavlo {

Json CurrencyRates::to_json() const {
    // Rates are written as the nearest double; the keys come out in byte order.
    Json rates_json = Json::object();
    for (const auto& [key, rate] : rates) rates_json[key] = rate.to_double();
    return Json{
        {"currency", currency},
        {"name", name},
        {"unit", unit},
        {"rates", std::move(rates_json)},
    };
}

Json RateSheet::to_json() const {
    Json rows = Json::array();
    for (const auto& row : currencies) rows.push_back(row.to_json());
    Json out{
        {"date", format_date(date)},
        {"columns", columns},
        {"currencies", std::move(rows)},
    };
    if (published_at) out["publishedAt"] = format_date_time(*published_at);
    if (figures_matched_by_order) out["figuresMatchedByOrder"] = true;
    return out;
}

}  // namespace kavlo
