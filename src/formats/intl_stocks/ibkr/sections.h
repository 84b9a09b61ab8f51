// The section names and record kinds of an activity statement. Every record starts with the
// name of its section and its kind ("Trades,Data,...", "Open Positions,Header,..."), which is
// how a file of this kind is recognised.
#pragma once

#include <string_view>

namespace kavlo::intl_stocks::ibkr {

inline constexpr std::string_view kStatement = "Statement";
inline constexpr std::string_view kAccountInformation = "Account Information";
inline constexpr std::string_view kOpenPositions = "Open Positions";
inline constexpr std::string_view kTrades = "Trades";
inline constexpr std::string_view kMarkToMarket = "Mark-to-Market Performance Summary";
inline constexpr std::string_view kInstrumentInformation = "Financial Instrument Information";
// The sections of the Transaction History report.
inline constexpr std::string_view kCashSummary = "Summary";
inline constexpr std::string_view kTransactionHistory = "Transaction History";

inline constexpr std::string_view kHeader = "Header";
inline constexpr std::string_view kData = "Data";
inline constexpr std::string_view kTotal = "Total";

// Both exactly as the English statements print them; localised statements name their
// sections in their own language and are not recognised by these.
bool is_section_name(std::string_view text);
bool is_record_kind(std::string_view text);

inline bool is_recognised(std::string_view section, std::string_view kind) {
    return is_section_name(section) && is_record_kind(kind);
}

}  // namespace kavlo::intl_stocks::ibkr
