// Account-number and person-name helpers shared by every reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavlo {

// First 2 characters, an X for each beyond 6, last 4; texts of 6 or fewer stay as they are.
std::string mask_account_number(std::string_view text);
// The name without its leading honorific (MR, MRS, MS, MISS, M/S, DR, SHRI, SMT, PROF), or
// nothing when it has none.
std::optional<std::string> strip_honorific(std::string_view text);
std::string normalize_person_name(std::string_view text);

}  // namespace kavlo
