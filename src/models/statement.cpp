/*
 * Renders a parsed statement into its JSON envelope and fills a missing generated date.
 * render_data picks the schema rewriting. A value that is not an Account is refused under ReBIT
 * and rendered as kavlo otherwise. An account's date-only paths come from its extension record.
 */
#include "models/statement.h"

namespace kavlo {

namespace {

Result<Json> render_data(const ParsedValue& value, Schema schema) {
    const auto* account = dynamic_cast<const Account*>(&value);
    if (!account) {
        if (schema == Schema::Rebit) return KavloError::schema_unsupported("rebit", "reference rate sheet");
        return render(value.to_json(), Schema::Kavlo, {});
    }
    const KavloRecordCommon* record = account->kavlo_common();
    // An empty list for accounts without an extension record, so no string is turned into a date.
    static const std::vector<std::string> kNoPaths;
    return render(account->to_json(), schema, record ? record->date_only_paths : kNoPaths);
}

}  // namespace

Result<Json> Statement::to_json(Schema schema) const {
    Result<Json> data_json = render_data(*data.value, schema);
    // Passes the ReBIT refusal for a non-account value on unchanged.
    if (!data_json) return data_json.error();
    const FormatInfo& info = FormatInfo::from(format);
    return Json{
        {"schema", schema_name(schema)},
        {"format", info.id},
        {"category", category_name(info.category)},
        {"institution", info.institution},
        {"detection", detection.to_json()},
        {"validation", data.validation.to_json()},
        {"data", std::move(*data_json)},
    };
}

void apply_modified_timestamp_fallback(Account& account, std::optional<int64_t> modified_timestamp) {
    const KavloRecordCommon* record = account.kavlo_common();
    // An existing generated date, whether parsed or derived, is never overwritten.
    if (record && record->generated_date) return;
    if (!modified_timestamp) return;
    // Floor division keeps instants before 1970 on the right day.
    int64_t days = *modified_timestamp / 86400;
    int64_t seconds = *modified_timestamp % 86400;
    // C++ division truncates toward zero: -1 gives days 0 and seconds -1, corrected here to day -1
    // at 86399 seconds.
    if (seconds < 0) {
        seconds += 86400;
        days -= 1;
    }
    // Outside the calendar the date library covers (years -32767 to 32767): nothing to fill.
    constexpr int64_t kFirstDay = date::sys_days{date::year::min() / 1 / 1}.time_since_epoch().count();
    constexpr int64_t kLastDay = date::sys_days{date::year::max() / 12 / 31}.time_since_epoch().count();
    if (days < kFirstDay || days > kLastDay) return;
    date::sys_days day{date::days{days}};
    // The record is created only once the date is known to fit the calendar.
    KavloRecordCommon& target = account.ensure_kavlo_common();
    target.generated_date = DateTime{day} + std::chrono::seconds{seconds};
    target.generated_date_derived = true;
}

}  // namespace kavlo
