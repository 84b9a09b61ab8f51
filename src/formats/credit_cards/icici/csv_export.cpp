/*
 * Reads the ICICI card CSV text into a credit card account. for_each_csv_record trims every field
 * and caps each record at eight fields. probe_csv and RecordWalk share is_csv_header and
 * csv_row_kind to find the heading row and classify the rows after it. RecordWalk takes the holder
 * name and address from the preamble, then collects card-number lines and transactions, and it
 * stops at the first short record or failure. parse_csv validates UTF-8, runs the walk, sorts the
 * transactions, and builds the profile, summary totals, transaction list and record.
 */
#include "formats/credit_cards/icici/csv_export.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "base/dates.h"
#include "base/format.h"
#include "base/names.h"
#include "base/text.h"
#include "base/utf8.h"
#include "formats/credit_cards/common/card_rules.h"
#include "formats/credit_cards/icici/fields.h"
#include "model/credit_card_account.h"

namespace kavlo::credit_cards::icici {

namespace {

// is_csv_header compares every field in order against this list, so a record with more or fewer
// fields never matches.
constexpr std::array<std::string_view, 7> kHeading = {
    "Date", "Sr.No.", "Transaction Details", "Reward Point Header", "Intl.Amount", "Amount(in Rs)", "BillingAmountSign",
};
constexpr size_t kFields = kHeading.size();

// Fields of a transaction record, counted from 0.
constexpr size_t kDate = 0, kReference = 1, kDetails = 2, kRewardPoints = 3, kAmount = 5, kSign = 6;

std::string unsupported_date_range_text() {
    return "this ICICI card CSV covers a date range rather than one statement; download each monthly statement "
           "instead";
}

std::optional<Date> slash_date(std::string_view text) { return kavlo::parse_date(text, "%d/%m/%Y"); }

bool all_empty(const csv::Record& record) {
    return std::all_of(record.begin(), record.end(), [](const std::string& field) { return field.empty(); });
}

std::string without_white_space(std::string_view text) {
    std::string joined;
    for (std::string_view word : split_whitespace(text)) joined += word;
    return joined;
}

// A masked card number on a line of its own, such as 4375 XXXX XXXX 1234.
std::optional<std::string> card_line(const csv::Record& record) {
    // A card line is a record of exactly one field. After white space is removed it must be longer
    // than 11 characters, made only of X and digits, and contain at least one X; "4375 XXXX XXXX
    // 1234" becomes the 16-character "4375XXXXXXXX1234".
    if (record.size() != 1) return std::nullopt;
    std::string number = without_white_space(record[0]);
    const bool masked_digits =
        std::all_of(number.begin(), number.end(), [](char c) { return c == 'X' || (c >= '0' && c <= '9'); });
    if (number.size() <= 11 || number.find('X') == std::string::npos || !masked_digits) return std::nullopt;
    return number;
}

CardType card_type_of(std::string_view number) {
    // Only the leading digit decides: 4 gives Visa, 5 gives MasterCard, and anything else gives
    // Others.
    if (number.starts_with('4')) return CardType::Visa;
    if (number.starts_with('5')) return CardType::MasterCard;
    return CardType::Others;
}

// What the walk over the records gathers.
struct CsvStatement {
    // Stays empty when no "Customer Name:" record appears.
    std::string holder_name;
    std::optional<std::string> address;
    std::vector<std::string> cards;  // in order of first appearance
    // The most recent card line; each transaction is tagged with it, so rows before the first card
    // line get no card.
    std::optional<std::string> current_card;
    std::vector<CcTransaction> transactions;
};

void read_preamble_record(const csv::Record& record, CsvStatement& statement) {
    // record[0] always exists here, because the walk skips all-empty records and a record with no
    // fields counts as all-empty. A repeated label overwrites the earlier value.
    if (record[0] == "Address:") {
        std::string address = record.size() > 1 ? collapse_whitespace(record[1]) : std::string();
        // An address that collapses to nothing is stored as absent rather than as an empty string.
        statement.address = address.empty() ? std::nullopt : std::optional<std::string>(std::move(address));
    } else if (record[0] == "Customer Name:") {
        statement.holder_name = record.size() > 1 ? normalize_person_name(record[1]) : std::string();
    }
}

Result<CcTransaction> read_transaction(const csv::Record& record, const CsvStatement& statement) {
    const std::optional<Decimal> amount = parse_decimal(record[kAmount]);
    if (!amount) return KavloError::parse("unreadable amount in ICICI card CSV");
    // Only called for records that csv_row_kind classed as Transaction, which means the slash date
    // is already known to parse.
    const Date day = *slash_date(record[kDate]);
    CcTransaction transaction;
    transaction.txn_date = ist_midnight(day);
    transaction.value_date = day;
    if (!record[kReference].empty()) transaction.txn_id = record[kReference];
    transaction.narration = record[kDetails];
    // The amount is kept unsigned; the sign field decides the type, where "CR" gives Credit and an
    // empty value or "DR" gives Debit.
    transaction.amount = amount->abs();
    transaction.txn_type = record[kSign] == "CR" ? TransactionType::Credit : TransactionType::Debit;
    transaction.masked_card_number = statement.current_card;
    // Reward points go straight to read_i32 without comma removal; every transaction built here
    // sets kavlo, and parse_csv relies on that when it totals.
    transaction.kavlo = CcKavloTransaction{statement.holder_name, read_i32(record[kRewardPoints])};
    return transaction;
}

// Walks the records one at a time: the preamble, then the transaction table; fails on a
// transaction-area record it cannot read. Records after the table's end are not looked at.
class RecordWalk {
public:
    void visit(const csv::Record& record) {
        // The order of checks matters. Blank records are skipped everywhere, the heading switches
        // the walk into table mode, and the card-line test runs before the width test because a
        // one-field card line would otherwise end the table.
        if (finished_ || all_empty(record)) return;
        if (!in_table_) {
            if (is_csv_header(record)) in_table_ = true;
            else read_preamble_record(record, statement_);
            return;
        }
        if (auto card = card_line(record)) {
            // Each card is listed once, in order of first appearance, but current_card still
            // switches on every card line, including repeats.
            if (std::find(statement_.cards.begin(), statement_.cards.end(), *card) == statement_.cards.end())
                statement_.cards.push_back(*card);
            statement_.current_card = std::move(*card);
            return;
        }
        if (record.size() < kFields) {
            finished_ = true;  // the table has ended; later blocks are messages
            return;
        }
        // A record that was wider than seven fields arrives with eight and is classed Other, which
        // fails the parse.
        switch (csv_row_kind(record)) {
            case CsvRowKind::Other: return fail(KavloError::parse("unreadable transaction row in ICICI card CSV"));
            case CsvRowKind::RangeDated: return fail(KavloError::unsupported(unsupported_date_range_text()));
            case CsvRowKind::Transaction: {
                Result<CcTransaction> transaction = read_transaction(record, statement_);
                if (!transaction) return fail(transaction.error());
                statement_.transactions.push_back(std::move(*transaction));
            }
        }
    }

    // The statement, or the first failure; a text without the table's heading is no ICICI CSV.
    Result<CsvStatement> result() && {
        if (error_) return std::move(*error_);
        if (!in_table_) return KavloError::invalid_format("not an ICICI credit card CSV: no transaction table");
        return std::move(statement_);
    }

private:
    void fail(KavloError error) {
        // Setting finished_ makes visit ignore every later record, so the first error is the one
        // kept.
        error_ = std::move(error);
        finished_ = true;
    }

    CsvStatement statement_;
    bool in_table_ = false, finished_ = false;
    std::optional<KavloError> error_;
};

}  // namespace

void for_each_csv_record(std::string_view text, const std::function<void(const csv::Record&)>& visit) {
    // One field past the table's seven tells a wider record from a table row.
    csv::for_each_record(text, kFields + 1, [&](csv::Record& record) {
        for (std::string& field : record) field = std::string(trim(field));
        visit(record);
    });
}

bool is_csv_header(const csv::Record& record) {
    return std::equal(record.begin(), record.end(), kHeading.begin(), kHeading.end());
}

// Transaction needs exactly seven fields, a day/month/year slash date and a sign that is empty, CR
// or DR. A dashed date with a month name, such as "05-Mar-24", is classed RangeDated only after
// the Transaction test fails.
CsvRowKind csv_row_kind(const csv::Record& record) {
    if (record.size() != kFields) return CsvRowKind::Other;
    const std::string& sign = record[kSign];
    if (slash_date(record[kDate]) && (sign.empty() || sign == "CR" || sign == "DR")) return CsvRowKind::Transaction;
    if (kavlo::parse_date(record[kDate], "%d-%b-%y")) return CsvRowKind::RangeDated;
    return CsvRowKind::Other;
}

ProbeAnswer probe_csv(std::string_view text) {
    // A cheap text check rejects most inputs before any CSV is split.
    if (!contains(text, "\"Accountno:\"")) return ProbeAnswer::no();
    // The first row after the heading that is a transaction or a range-dated row decides.
    bool heading = false;
    std::optional<CsvRowKind> decided;
    for_each_csv_record(text, [&](const csv::Record& record) {
        // The record callback cannot stop the split early, so records are ignored once the outcome
        // is decided.
        if (decided) return;
        if (!heading) {
            heading = is_csv_header(record);
            return;
        }
        const CsvRowKind kind = csv_row_kind(record);
        if (kind != CsvRowKind::Other) decided = kind;
    });
    // No heading, or a range-dated first row, gives no; a transaction row gives a strong answer; a
    // heading with no deciding row gives a weak answer.
    if (!heading || decided == CsvRowKind::RangeDated) return ProbeAnswer::no();
    if (decided == CsvRowKind::Transaction) return ProbeAnswer::strong("icici-card-csv");
    return ProbeAnswer::weak("icici-card-csv-header");
}

Result<Parsed> parse_csv(std::span<const uint8_t> bytes) {
    const utf8::Validation validation = utf8::validate(bytes);
    if (!validation.valid) return KavloError::invalid_format("Invalid UTF-8: " + utf8::describe_fault(validation));
    RecordWalk walk;
    for_each_csv_record(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        [&](const csv::Record& record) { walk.visit(record); });
    Result<CsvStatement> walked = std::move(walk).result();
    if (!walked) return walked.error();
    CsvStatement& statement = *walked;
    // Sorting comes first, so the period below can take the first and last value dates as its
    // start and end.
    sort_by_txn_date(statement.transactions);

    CreditCardAccount account;
    // The first card seen becomes the account number, or an empty string when the text has no card
    // lines.
    account.masked_acc_number = statement.cards.empty() ? std::string() : statement.cards.front();

    CcHolder holder;
    holder.name = statement.holder_name;
    holder.address = statement.address;
    // The card list is created even when empty; the first card is Primary and every later one is
    // AddOn.
    holder.cards.emplace();
    for (size_t i = 0; i < statement.cards.size(); ++i)
        holder.cards->card.push_back(CcCard{card_type_of(statement.cards[i]),
                                            i == 0 ? CardRole::Primary : CardRole::AddOn, std::nullopt,
                                            statement.cards[i]});
    account.profile = single_holder(std::move(holder));

    Decimal credits, debits;
    int32_t points = 0;
    for (const CcTransaction& t : statement.transactions) {
        (t.is_credit() ? credits : debits) += t.amount;
        // t.kavlo is always set by read_transaction; add_points combines the running total with
        // each transaction's points.
        if (t.kavlo->reward_points) points = add_points(points, *t.kavlo->reward_points);
    }
    CcKavloSummary& figures = account.summary.emplace().kavlo.emplace();
    figures.payment_credit = credits;
    figures.purchases_debits = debits;
    figures.reward_points_summary = transaction_points_summary(points);
    // The breakdowns are keyed by holder name and written only when there is at least one
    // transaction.
    if (!statement.transactions.empty()) {
        figures.owner_credit_breakdown[statement.holder_name] = credits.to_double();
        figures.owner_debit_breakdown[statement.holder_name] = debits.to_double();
    }

    CcTransactions transactions;
    if (!statement.transactions.empty()) {
        transactions.start_date = statement.transactions.front().value_date;
        transactions.end_date = statement.transactions.back().value_date;
    }
    transactions.transaction = std::move(statement.transactions);
    account.transactions = std::move(transactions);

    KavloCreditCardAccount& record = account.kavlo.emplace();
    record.institution_name = std::string(format_institution(Format::CcIcici));
    record.common.add_date_only(DateOnlyField::TxnDate);
    record.common.add_date_only(DateOnlyField::ValueDate);

    // No checks are added before the report is finalized.
    ValidationReport report;
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::credit_cards::icici
