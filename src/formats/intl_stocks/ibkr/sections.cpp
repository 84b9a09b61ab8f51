/*
 * Decides whether a record's first two fields name a known section and record kind, by a linear
 * search of two fixed tables. The section table lists more sections than the reader acts on, so a
 * file can be recognised by sections it never reads.
 */
#include "formats/intl_stocks/ibkr/sections.h"

#include <algorithm>
#include <array>

namespace kavlo::intl_stocks::ibkr {

namespace {

// Sections that count for recognition; only some of them are read.
constexpr std::array<std::string_view, 12> kSectionNames{
    kStatement,
    kAccountInformation,
    kOpenPositions,
    kTrades,
    kMarkToMarket,
    "Realized & Unrealized Performance Summary",
    "Deposits & Withdrawals",
    "Change in NAV",
    "Cash Report",
    kInstrumentInformation,
    kCashSummary,
    kTransactionHistory,
};

// Kinds are compared byte for byte, so case and any surrounding spaces must match exactly.
constexpr std::array<std::string_view, 5> kRecordKinds{kHeader, kData, "SubTotal", kTotal, "Notes"};

template <size_t N>
bool is_one_of(const std::array<std::string_view, N>& table, std::string_view text) {
    return std::find(table.begin(), table.end(), text) != table.end();
}

}  // namespace

// Both tables are tiny, so a linear search is enough.
bool is_section_name(std::string_view text) { return is_one_of(kSectionNames, text); }
bool is_record_kind(std::string_view text) { return is_one_of(kRecordKinds, text); }

}  // namespace kavlo::intl_stocks::ibkr
