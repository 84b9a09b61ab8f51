// Renderings as JSON values, for comparing what the renderers write.
#pragma once

#include <nlohmann/json.hpp>

#include "render/json_text.h"
#include "render/models.h"
#include "render/report.h"

namespace kavlo {

using Json = nlohmann::json;

// A model block written in a schema (kavlo by default: dates as Unix seconds).
template <typename Block>
Json rendered(const Block& block, Schema schema = Schema::Kavlo) {
    render::JsonTextSink sink;
    render::Writer writer(sink, schema);
    write(writer, block);
    return Json::parse(sink.text());
}

inline Json rendered_report(const ValidationReport& report) {
    render::JsonTextSink sink;
    render::write_validation(sink, report);
    return Json::parse(sink.text());
}

inline Json rendered_detection(const Detection& detection) {
    render::JsonTextSink sink;
    render::write_detection(sink, detection);
    return Json::parse(sink.text());
}

// Midnight IST of a day, in Unix seconds: how the kavlo schema writes a date.
inline int64_t ist_seconds(int year, unsigned month, unsigned day) {
    return (date::sys_days{date::year{year} / month / day}.time_since_epoch() / std::chrono::seconds{1}) - 19800;
}

}  // namespace kavlo
