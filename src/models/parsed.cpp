/*
 * Holds the fields shared by every account's extension record: paths are gathered without repeats,
 * and only fields that are set get written to JSON.
 */
#include "models/parsed.h"

#include <algorithm>

namespace kavlo {

void KavloRecordCommon::add_date_only_path(const std::string& path) {
    // A linear search, so adding n paths costs O(n²) comparisons.
    if (std::find(date_only_paths.begin(), date_only_paths.end(), path) == date_only_paths.end())
        date_only_paths.push_back(path);
}

void KavloRecordCommon::write_to(Json& object) const {
    if (generated_date) object["generatedDate"] = format_date_time(*generated_date);
    if (generated_date_derived) object["generatedDateDerived"] = *generated_date_derived;
    if (!date_only_paths.empty()) object["dateOnlyPaths"] = date_only_paths;
}

}  // namespace kavlo
