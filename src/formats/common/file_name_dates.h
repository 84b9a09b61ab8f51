// The statement dates some issuers put in the names of their downloads.
#pragma once

#include <optional>
#include <string>

#include "base/time.h"

namespace kavlo {

// The first dd-mm-yyyy in the file name ("Acct_Statement_01-04-2024.xls"); nothing when there is
// none or the first one is no real date.
std::optional<Date> dashed_date_in_file_name(const std::optional<std::string>& file_name);

}  // namespace kavlo
