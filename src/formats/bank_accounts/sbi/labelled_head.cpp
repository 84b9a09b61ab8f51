/*
 * Reads a statement head given as label and value pairs into a LabelledHead. Each label, stripped
 * of its colon, is looked up in a fixed rule table, either exactly or by prefix, and the value
 * fills the matching field. The only state kept between calls is whether an address is still
 * running, so blank-label lines can add more address lines. A separate period line sets the start
 * and end dates. The finished head becomes the holder's profile and a check of the printed day
 * balance against the running balance.
 */
#include "formats/bank_accounts/sbi/labelled_head.h"

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/sheet_text.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::sbi {

namespace {

// The date forms a head value may take, for example "30 Apr 2024", "30-Apr-24", "30-Apr-2024" and
// "30/04/2024".
constexpr const char* kHeadDates[] = {"%d %b %Y", "%d-%b-%y", "%d-%b-%Y", "%d/%m/%Y"};

enum class Field {
    Holder, Address, StatementDate, AccountNumber, Product, Branch, DrawingPower, CustomerId, Ifsc, Micr,
    Nomination, Balance, StartDate, EndDate,
};
struct LabelRule {
    std::string_view label;
    bool prefix;  // the label only starts with this ("IFS (Indian Financial System) Code")
    Field field;
};
// rule_of returns the first rule that matches. A prefix rule therefore takes every label that
// begins with its text, such as "IFS (Indian Financial System) Code" or "Branch Name". Both
// balance wordings map to the same field.
constexpr LabelRule kLabels[] = {
    {"Account Name", false, Field::Holder},
    {"Address", false, Field::Address},
    {"Date", false, Field::StatementDate},
    {"Account Number", false, Field::AccountNumber},
    {"Account Description", false, Field::Product},
    {"Branch", true, Field::Branch},
    {"Drawing Power", false, Field::DrawingPower},
    {"CIF No", true, Field::CustomerId},
    {"IFS", true, Field::Ifsc},
    {"MICR", true, Field::Micr},
    {"Nomination Registered", false, Field::Nomination},
    {"Balance on", true, Field::Balance},
    {"Balance as on", true, Field::Balance},
    {"Start Date", false, Field::StartDate},
    {"End Date", false, Field::EndDate},
};

// Scans the rules in table order. It returns nullptr when none matches, and that is what makes
// read and is_label answer false.
const LabelRule* rule_of(std::string_view label) {
    for (const LabelRule& rule : kLabels)
        if (rule.prefix ? starts_with(label, rule.label) : label == rule.label) return &rule;
    return nullptr;
}

// Numbers that must stay text (account, CIF, IFSC, MICR) are saved with a leading underscore.
std::optional<std::string> text_value(std::string_view value) {
    value = trim(value);
    // The value is trimmed again after the underscore is dropped, so "_ 1234" gives "1234".
    if (value.starts_with('_')) value = trim(value.substr(1));
    // An empty value gives nullopt. Assigning that result clears any value an earlier row set for
    // the same field.
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::optional<HoldingNominee> nomination(std::string_view text) {
    const std::string_view answer = trim(text);
    // The answer is compared ignoring ASCII case, so "YES" and "no" both read. Any other answer
    // leaves the nominee unset.
    if (equals_ignore_ascii_case(answer, "yes")) return HoldingNominee::Registered;
    if (equals_ignore_ascii_case(answer, "no")) return HoldingNominee::NotRegistered;
    return std::nullopt;
}

// "Balance on 30 Apr 2024" with "18962.25", or "Balance as on 30 APR 2024 INR 18,962.25" at once.
void read_balance(LabelledHead& head, std::string_view label, std::string_view value) {
    // The label and the value are joined with a space so that both printed forms match one
    // pattern. For example, "Balance on 30 Apr 2024" with value "18962.25" becomes "Balance on 30
    // Apr 2024 18962.25". A lone label "Balance as on 30 APR 2024 INR 18,962.25" matches with an
    // empty value.
    static const RE2 kBalance(
        R"(Balance (?:as )?on\s+(\d{1,2}[ -][A-Za-z]{3}[ -]\d{2,4})\s*:?\s*(?:INR\s*)?(-?[\d,]+(?:\.\d+)?)?)");
    const std::string text = std::string(label) + " " + std::string(value);
    std::string day, amount;
    // When the text does not match, the head's earlier balance day and amount stay as they were.
    if (!RE2::PartialMatch(text, kBalance, &day, &amount)) return;
    head.balance_day = read_head_date(day);
    head.balance = sheet_text::read_amount(amount);
}

// "Account Number     :" gives "Account Number".
std::string_view label_text(std::string_view label) {
    label = trim(label);
    // The label is trimmed again after the colon is cut, so "Account Number     :" yields "Account
    // Number" without trailing spaces.
    if (label.ends_with(':')) label = trim(label.substr(0, label.size() - 1));
    return label;
}

}  // namespace

// The text is trimmed before the formats in kHeadDates are tried.
std::optional<Date> read_head_date(std::string_view text) { return read_date(trim(text), kHeadDates); }

bool LabelledHeadReader::is_label(std::string_view label) {
    label = label_text(label);
    // A blank label, or a lone ":", is never a label.
    return !label.empty() && rule_of(label) != nullptr;
}

bool LabelledHeadReader::read(std::string_view label, std::string_view value, std::optional<Date> value_date) {
    label = label_text(label);
    value = trim(value);
    // A value printed as ": X" is read as "X".
    if (value.starts_with(':')) value = trim(value.substr(1));
    // A blank label only continues the address. The return value says whether the line was taken.
    if (label.empty()) {
        if (in_address_ && !value.empty()) head.address_lines.emplace_back(value);
        return in_address_;
    }
    // Any labelled line ends the address, even one whose label is unknown.
    in_address_ = false;
    const LabelRule* rule = rule_of(label);
    if (!rule) return false;
    // A date the cell already holds takes precedence over reading the value's text.
    const auto day = [&] { return value_date ? value_date : read_head_date(value); };
    switch (rule->field) {
        case Field::Holder: {
            // Uses the name with its honorific stripped when strip_honorific gives one, and
            // otherwise the plain value.
            std::optional<std::string> name = strip_honorific(value);
            head.holder_name = name ? name : text_value(value);
            break;
        }
        case Field::Address:
            in_address_ = true;
            if (!value.empty()) head.address_lines.emplace_back(value);
            break;
        case Field::StatementDate: head.statement_date = day(); break;
        case Field::AccountNumber: head.account_number = text_value(value); break;
        case Field::Product: head.product = text_value(value); break;
        case Field::Branch: head.branch = text_value(value); break;
        case Field::DrawingPower: head.drawing_limit = sheet_text::read_amount(value); break;
        case Field::CustomerId: head.customer_id = text_value(value); break;
        case Field::Ifsc: head.ifsc = text_value(value); break;
        case Field::Micr: head.micr = text_value(value); break;
        case Field::Nomination: head.nominee = nomination(value); break;
        // The label is passed along because the day is printed in it.
        case Field::Balance: read_balance(head, label, value); break;
        case Field::StartDate: head.start_date = day(); break;
        case Field::EndDate: head.end_date = day(); break;
    }
    return true;
}

// The match ignores case. Both dates overwrite any start and end dates that labelled rows set
// earlier.
bool LabelledHeadReader::period(std::string_view text) {
    static const RE2 kPeriod(
        R"((?i)(?:Account Statement from|Search for)\s+(\d{1,2} [A-Za-z]{3} \d{4})\s+to\s+(\d{1,2} [A-Za-z]{3} \d{4}))");
    std::string from, to;
    if (!RE2::PartialMatch(text, kPeriod, &from, &to)) return false;
    head.start_date = read_head_date(from);
    head.end_date = read_head_date(to);
    return true;
}

// Builds a single holder. The name is empty when the head has none, address lines are joined with
// ", ", and the customer id goes into KavloHolder.
Profile profile_of(const LabelledHead& head) {
    Holder holder;
    holder.name = head.holder_name.value_or("");
    if (!head.address_lines.empty()) holder.address = join_texts(head.address_lines, ", ");
    holder.nominee = head.nominee;
    holder.kavlo = KavloHolder{head.customer_id};
    return Profile{Holders{HoldersType::Single, {std::move(holder)}}};
}

// Starts from the balance before the first transaction. The balance of the last transaction
// stamped at or before the day's IST midnight then replaces it, and transactions without a
// timestamp are passed over. For example, a balance day of 30 Apr with rows at 29 Apr (balance
// 100), 30 Apr (150) and 1 May (200) compares against 150 when the 30 Apr row is stamped at that
// midnight. The list is taken in its given order.
std::vector<SummaryCheck> balance_on_day_checks(const LabelledHead& head, const std::vector<Transaction>& transactions) {
    if (!head.balance_day || !head.balance || transactions.empty()) return {};
    const DateTime end_of_day = ist_midnight(*head.balance_day);
    Decimal balance = opening_balance_of(transactions.front());
    for (const Transaction& t : transactions)
        if (t.transaction_timestamp && *t.transaction_timestamp <= end_of_day) balance = t.current_balance;
    return {SummaryCheck::declared_check("balance_on_date_match", *head.balance, balance,
                                         "balance on " + format_date(*head.balance_day))};
}

}  // namespace kavlo::bank_accounts::sbi
