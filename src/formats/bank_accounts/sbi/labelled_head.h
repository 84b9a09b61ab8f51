// The head that the statement saved as a workbook and the online-banking statements print: one
// label and its value per row ("Account Number :", "CIF No.", "Balance as on 30 Apr 2024"), the
// address continuing on rows without a label. Also the check of the balance it prints for a day.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "model/deposit_account.h"
#include "model/validation.h"

namespace kavlo::bank_accounts::sbi {

struct LabelledHead {
    std::optional<std::string> account_number, holder_name, branch, product, customer_id, ifsc, micr;
    std::vector<std::string> address_lines;
    std::optional<HoldingNominee> nominee;
    std::optional<Decimal> drawing_limit;
    std::optional<Date> statement_date, start_date, end_date;
    // "Balance on <day>": the balance the account had at the end of that day.
    std::optional<Date> balance_day;
    std::optional<Decimal> balance;
};

// "D Mon YYYY", "DD MON YYYY", "D-Mon-YY" and the like.
std::optional<Date> read_head_date(std::string_view text);

class LabelledHeadReader {
public:
    // One label (without its colon) and its value (without a leading colon or underscore), with
    // the value's date when its cell holds one. A blank label continues the address. False when
    // the label is none of the head's.
    bool read(std::string_view label, std::string_view value, std::optional<Date> value_date = std::nullopt);
    // Whether the text (with or without its colon) is one of the head's labels.
    static bool is_label(std::string_view label);
    // A line of its own: "Account Statement from <day> to <day>", "Search for <day> to <day>".
    // False when it is no period line.
    bool period(std::string_view text);

    LabelledHead head;

private:
    bool in_address_ = false;
};

// The head as the account holder's profile: name, address, nominee and customer id.
Profile profile_of(const LabelledHead& head);

// The balance printed for a day against the running balance at the end of that day (the last
// printed on or before it, or the balance before the first transaction when the day comes
// earlier); nothing when the head prints none or there are no transactions.
std::vector<SummaryCheck> balance_on_day_checks(const LabelledHead& head, const std::vector<Transaction>& transactions);

}  // namespace kavlo::bank_accounts::sbi
