// Interactive Brokers' Transaction History report: the Statement section, a "Summary" of the
// cash in the base currency, and a "Transaction History" section with one row per movement
// (Date, Account, Description, Transaction Type, Symbol, Quantity, Price, Gross Amount,
// Commission, Net Amount; "-" for an empty field). Purchases and sales become trades, dividends
// dividends; every row's net amount moves the cash that the summary prints.
#pragma once

#include "base/csv.h"
#include "formats/intl_stocks/ibkr/records.h"

namespace kavlo::intl_stocks::ibkr {

// "Summary,Data,Starting Cash,1000.00" and its Change and Ending Cash.
void read_cash_summary(const csv::Record& record, StatementTables& tables);
// The section's header: where each field sits.
void read_history_header(const csv::Record& record, StatementTables& tables);
void read_history_row(const csv::Record& record, StatementTables& tables);

}  // namespace kavlo::intl_stocks::ibkr
