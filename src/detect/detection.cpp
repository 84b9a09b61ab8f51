#include "detect/detection.h"

namespace kavlo {

namespace {

std::string_view strength_name(Strength s) {
    switch (s) {
        case Strength::No: return "no";
        case Strength::Weak: return "weak";
        case Strength::Strong: return "strong";
    }
    return "no";
}

std::string_view confidence_name(Confidence c) {
    switch (c) {
        case Confidence::Stated: return "stated";
        case Confidence::Strong: return "strong";
        case Confidence::Weak: return "weak";
    }
    return "stated";
}

template <typename T>
Json or_null(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

}  // namespace

Json Detection::to_json() const {
    Json candidates_json = Json::array();
    for (const Candidate& c : candidates) {
        candidates_json.push_back(
            {{"reason", c.reason}, {"format", format_id(c.format)}, {"strength", strength_name(c.strength)}});
    }
    return Json{
        {"file", {{"name", or_null(file.name)}, {"size", file.size}, {"modified_timestamp", or_null(file.modified_timestamp)}}},
        {"candidates", std::move(candidates_json)},
        {"reason", reason},
        {"confidence", confidence_name(confidence)},
        {"container", container_name(container)},
        {"format", format_id(format)},
        {"filename_hint", filename_hint ? Json(format_id(*filename_hint)) : Json(nullptr)},
    };
}

}  // namespace kavlo
