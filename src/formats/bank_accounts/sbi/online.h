// State Bank of India's online-banking account statement PDFs, older and newer layout: a head of
// label-value lines (see labelled_head.h), the period line, then the table (see online_table.h).
// Older: "Account Statement from D Mon YYYY to D Mon YYYY", no bank name in the text, rows oldest
// first with their cells top-aligned. Newer: "Search for DD MON YYYY to DD MON YYYY", rows newest
// first, each over three lines with the date and the amounts on the middle one.
#pragma once

#include <optional>
#include <string_view>

#include "formats/reader.h"

namespace kavlo::bank_accounts::sbi {

enum class OnlineLayout { Older, Newer };

// The layout whose period line and account labels the upper-cased first-page text holds.
std::optional<OnlineLayout> online_layout_of(std::string_view upper_page1_text);

Result<Parsed> parse_online(Decoded& decoded, OnlineLayout layout);

}  // namespace kavlo::bank_accounts::sbi
