// Turning the working tables of an activity statement into the equity account: one holding per
// security still held, one transaction per trade, and the checks of the statement's quantities
// and totals.
#pragma once

#include "formats/intl_stocks/ibkr/records.h"
#include "model/parsed.h"

namespace kavlo::intl_stocks::ibkr {

// The check name's form of a symbol: spaces become "_", letters lower case ("BRK B" -> brk_b).
std::string symbol_key(std::string_view symbol);

Parsed assemble(const StatementTables& tables);

}  // namespace kavlo::intl_stocks::ibkr
