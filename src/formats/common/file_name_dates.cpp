/*
 * Finds the first dd-mm-yyyy run of digits anywhere in an optional file name and parses it as day,
 * month, year.
 */
#include "formats/common/file_name_dates.h"

#include <re2/re2.h>

namespace kavlo {

std::optional<Date> dashed_date_in_file_name(const std::optional<std::string>& file_name) {
    static const RE2 kDashedDate(R"((\d{2}-\d{2}-\d{4}))");
    std::string found;
    if (!file_name || !RE2::PartialMatch(*file_name, kDashedDate, &found)) return std::nullopt;
    return parse_date(found, "%d-%m-%Y");
}

}  // namespace kavlo
