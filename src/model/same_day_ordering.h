// Restores the booked order of transactions that a bank lists out of order within one day,
// using the running balances printed on the rows.
#pragma once

#include <vector>

#include "base/decimal.h"
#include "model/deposit_account.h"

namespace kavlo {

// The balance before the transaction: its printed balance less its signed amount.
Decimal opening_balance_of(const Transaction& transaction);

// Reorders each run of consecutive transactions with the same value date, in place, into the
// order in which every transaction opens where the previous one closed. A run that already
// chains, or that no complete chain exists for, keeps its listed order; runs never move.
// Returns true when some run was reordered.
bool reorder_same_day_transactions(std::vector<Transaction>& transactions);

}  // namespace kavlo
