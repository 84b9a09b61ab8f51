/*
 * Decides whether a parsed value read anything of a statement, and builds the error when it did
 * not. `holds_statement` visits the variant and calls the `holds_anything` overload for the held
 * type. `nothing_read_error` returns nothing when that test passes. Otherwise it builds the
 * message from the recognised noun (or the format's institution and category noun), the format id
 * and the way the format was chosen.
 */
#include "model/statement_yield.h"

#include <string>
#include <type_traits>

namespace kavlo {

namespace {

template <typename Transactions>
bool has_transactions(const std::optional<Transactions>& transactions) {
    // An absent container and an empty transaction list count the same.
    return transactions && !transactions->transaction.empty();
}

bool holds_anything(const DepositAccount& account) {
    return !account.masked_acc_number.empty() || has_transactions(account.transactions);
}

// A card statement's amounts due are its balances: some exports print them but no card number.
bool holds_anything(const CreditCardAccount& account) {
    if (!account.masked_acc_number.empty() || has_transactions(account.transactions)) return true;
    // Any one of the four due figures being present is enough, even with no card number or
    // transactions.
    if (const auto& s = account.summary; s && (s->current_due || s->previous_due_amount || s->total_due_amount ||
                                               s->min_due_amount))
        return true;
    if (!account.profile) return false;
    // A card listed under any holder counts.
    for (const CcHolder& holder : account.profile->holders.holder)
        if (holder.cards && !holder.cards->card.empty()) return true;
    return false;
}

// A consolidated statement has no account number of its own: its folios are its holdings.
bool holds_anything(const MutualFundsAccount& account) {
    return (account.summary && !account.summary->holdings.empty()) || has_transactions(account.transactions);
}

bool holds_anything(const EquityAccount& account) {
    return !account.masked_acc_number.empty() || has_transactions(account.transactions) ||
           (account.summary && !account.summary->investment.holdings.holding.empty());
}

// Only currency rows count; a date or a column list alone does not.
bool holds_anything(const RateSheet& sheet) { return !sheet.currencies.empty(); }

std::string_view statement_noun(Category category) {
    switch (category) {
        case Category::BankAccount: return "account statement";
        case Category::CreditCard: return "credit card statement";
        case Category::MutualFunds: return "consolidated account statement";
        // International stocks have no more specific noun.
        case Category::IntlStocks: return "statement";
        case Category::ReferenceRates: return "rate sheet";
    }
    return "statement";
}

}  // namespace

bool holds_statement(const ParsedValue& value) {
    return std::visit([](const auto& parsed) { return holds_anything(parsed); }, value);
}

std::optional<KavloError> nothing_read_error(const Parsed& parsed, Format format,
                                             std::optional<std::string_view> probe_reason) {
    if (holds_statement(parsed.value)) return std::nullopt;
    std::string what = parsed.recognised.what;
    // Used only when the reader recognised nothing more specific: the institution, a space, then
    // the category's noun, such as "… credit card statement".
    if (what.empty())
        what = std::string(format_institution(format)) + " " + std::string(statement_noun(format_category(format)));
    std::string how = std::string(format_id(format)) + ", ";
    // Gives either "<id>, recognised by <reason>" or "<id>, as the caller stated".
    how += probe_reason ? "recognised by " + std::string(*probe_reason) : std::string("as the caller stated");
    const std::string nothing =
        "nothing of a statement was found in it: no account number, transaction, holding or rate";
    // A recognised but unread kind of report is reported as unsupported rather than as a parse
    // failure.
    if (parsed.recognised.unread_kind)
        return KavloError::unsupported(what + " (" + how + ") is a kind of report that is not read; " + nothing);
    return KavloError::parse("read as " + what + " (" + how + "), but " + nothing);
}

}  // namespace kavlo
