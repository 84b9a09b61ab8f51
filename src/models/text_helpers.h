// Name, number and date-text helpers shared by every reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavlo {

// Rewrites a day-first date ("05/01/2024", "5-Jan-24", "01/02/2024 10:15") year first
// ("2024-01-05", "2024-02-01T10:15"); returns the trimmed input when it has no three pieces.
std::string parse_indian_date(std::string_view text);
// First 2 characters, an X for each beyond 6, last 4; texts of 6 or fewer stay as they are.
std::string mask_account_number(std::string_view text);
// The words of the text joined by single spaces (Unicode white space).
std::string collapse_whitespace(std::string_view text);
// The name without its leading honorific (MR, MRS, MS, MISS, M/S, DR, SHRI, SMT, PROF), or
// nothing when it has none.
std::optional<std::string> strip_honorific(std::string_view text);
std::string normalize_person_name(std::string_view text);

}  // namespace kavlo
