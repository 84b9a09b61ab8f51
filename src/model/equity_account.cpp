/*
 * Maps each equity enumeration to its schema text through `name_in`. `name_in` indexes a constant
 * table by the enumerator's underlying value, so each table lists its texts in the enumeration's
 * declaration order.
 */
#include "model/equity_account.h"

#include <array>

namespace kavlo {

namespace {

// The text of an enumeration value, from a table in declaration order.
template <typename Enum, size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, Enum value) {
    const auto index = static_cast<size_t>(value);
    // An index past the table falls back to its first entry: a TransactionsSymbol cast from 5
    // renders "BSE".
    return index < N ? names[index] : names[0];
}

// Each table's order must match its enumeration in equity_account.h; an enumerator inserted
// without its text shifts every later name by one.
constexpr std::array<std::string_view, 1> kFiTypes{"equities"};
constexpr std::array<std::string_view, 2> kHoldingModes{"DEMAT", "PHYSICAL"};
constexpr std::array<std::string_view, 3> kExchanges{"BSE", "NSE", "OTHERS"};
constexpr std::array<std::string_view, 3> kCategories{"EQUITY", "EQUITY_DERIVATIVES", "CURRENCY_DERIVATIVES"};
constexpr std::array<std::string_view, 2> kInstrumentTypes{"OPTIONS", "FUTURES"};
constexpr std::array<std::string_view, 2> kOptionTypes{"CALL", "PUT"};
// Seven entries, Buy through Others, matching EquityTransactionType's seven enumerators.
constexpr std::array<std::string_view, 7> kTransactionTypes{"BUY",      "SELL",   "BONUS", "SPLIT",
                                                            "DIVIDEND", "RIGHTS", "OTHERS"};
// "PREFERED_STOCK" is spelled with one R in the schema callers know.
constexpr std::array<std::string_view, 6> kShareHolderTypes{"COMMON_STOCK",        "PREFERED_STOCK",
                                                            "ADDITIONAL_PAID_IN_CAPITAL", "CONTRIBUTED_SURPLUS",
                                                            "RETAINED_EARNING",    "OTHERS"};

}  // namespace

std::string_view equity_fi_type_name(EquityFiType t) { return name_in(kFiTypes, t); }
std::string_view holding_mode_name(HoldingMode m) { return name_in(kHoldingModes, m); }
std::string_view transactions_symbol_name(TransactionsSymbol s) { return name_in(kExchanges, s); }
std::string_view equity_category_name(EquityCategory c) { return name_in(kCategories, c); }
std::string_view instrument_type_name(InstrumentType t) { return name_in(kInstrumentTypes, t); }
std::string_view option_type_name(OptionType t) { return name_in(kOptionTypes, t); }
std::string_view equity_transaction_type_name(EquityTransactionType t) { return name_in(kTransactionTypes, t); }
std::string_view share_holder_equity_type_name(ShareHolderEquityType t) { return name_in(kShareHolderTypes, t); }

}  // namespace kavlo
