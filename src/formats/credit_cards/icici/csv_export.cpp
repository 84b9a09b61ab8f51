#include "formats/credit_cards/icici/csv_export.h"

#include <algorithm>
#include <array>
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
    if (record.size() != 1) return std::nullopt;
    std::string number = without_white_space(record[0]);
    const bool masked_digits =
        std::all_of(number.begin(), number.end(), [](char c) { return c == 'X' || (c >= '0' && c <= '9'); });
    if (number.size() <= 11 || number.find('X') == std::string::npos || !masked_digits) return std::nullopt;
    return number;
}

CardType card_type_of(std::string_view number) {
    if (number.starts_with('4')) return CardType::Visa;
    if (number.starts_with('5')) return CardType::MasterCard;
    return CardType::Others;
}

// What the walk over the records gathers.
struct CsvStatement {
    std::string holder_name;
    std::optional<std::string> address;
    std::vector<std::string> cards;  // in order of first appearance
    std::optional<std::string> current_card;
    std::vector<CcTransaction> transactions;
};

void read_preamble_record(const csv::Record& record, CsvStatement& statement) {
    if (record[0] == "Address:") {
        std::string address = record.size() > 1 ? collapse_whitespace(record[1]) : std::string();
        statement.address = address.empty() ? std::nullopt : std::optional<std::string>(std::move(address));
    } else if (record[0] == "Customer Name:") {
        statement.holder_name = record.size() > 1 ? normalize_person_name(record[1]) : std::string();
    }
}

Result<CcTransaction> read_transaction(const csv::Record& record, const CsvStatement& statement) {
    const std::optional<Decimal> amount = parse_decimal(record[kAmount]);
    if (!amount) return KavloError::parse("unreadable amount in ICICI card CSV");
    const Date day = *slash_date(record[kDate]);
    CcTransaction transaction;
    transaction.txn_date = ist_midnight(day);
    transaction.value_date = day;
    if (!record[kReference].empty()) transaction.txn_id = record[kReference];
    transaction.narration = record[kDetails];
    transaction.amount = amount->abs();
    transaction.txn_type = record[kSign] == "CR" ? TransactionType::Credit : TransactionType::Debit;
    transaction.masked_card_number = statement.current_card;
    transaction.kavlo = CcKavloTransaction{statement.holder_name, read_i32(record[kRewardPoints])};
    return transaction;
}

// Walks the records after the preamble; fails on a transaction-area record it cannot read.
Result<CsvStatement> walk_records(const std::vector<csv::Record>& records) {
    CsvStatement statement;
    bool in_table = false;
    for (const csv::Record& record : records) {
        if (all_empty(record)) continue;
        if (!in_table) {
            if (is_csv_header(record)) in_table = true;
            else read_preamble_record(record, statement);
            continue;
        }
        if (auto card = card_line(record)) {
            if (std::find(statement.cards.begin(), statement.cards.end(), *card) == statement.cards.end())
                statement.cards.push_back(*card);
            statement.current_card = std::move(*card);
            continue;
        }
        if (record.size() < kFields) break;  // the table has ended; later blocks are messages
        switch (csv_row_kind(record)) {
            case CsvRowKind::Other: return KavloError::parse("unreadable transaction row in ICICI card CSV");
            case CsvRowKind::RangeDated: return KavloError::unsupported(unsupported_date_range_text());
            case CsvRowKind::Transaction: {
                Result<CcTransaction> transaction = read_transaction(record, statement);
                if (!transaction) return transaction.error();
                statement.transactions.push_back(std::move(*transaction));
            }
        }
    }
    return statement;
}

}  // namespace

std::vector<csv::Record> csv_records(std::string_view text) {
    std::vector<csv::Record> records = csv::read_records(text);
    for (csv::Record& record : records)
        for (std::string& field : record) field = std::string(trim(field));
    return records;
}

bool is_csv_header(const csv::Record& record) {
    return std::equal(record.begin(), record.end(), kHeading.begin(), kHeading.end());
}

CsvRowKind csv_row_kind(const csv::Record& record) {
    if (record.size() != kFields) return CsvRowKind::Other;
    const std::string& sign = record[kSign];
    if (slash_date(record[kDate]) && (sign.empty() || sign == "CR" || sign == "DR")) return CsvRowKind::Transaction;
    if (kavlo::parse_date(record[kDate], "%d-%b-%y")) return CsvRowKind::RangeDated;
    return CsvRowKind::Other;
}

ProbeAnswer probe_csv(std::string_view text) {
    if (!contains(text, "\"Accountno:\"")) return ProbeAnswer::no();
    const std::vector<csv::Record> records = csv_records(text);
    auto record = std::find_if(records.begin(), records.end(), is_csv_header);
    if (record == records.end()) return ProbeAnswer::no();
    for (++record; record != records.end(); ++record) {
        switch (csv_row_kind(*record)) {
            case CsvRowKind::Transaction: return ProbeAnswer::strong("icici-card-csv");
            case CsvRowKind::RangeDated: return ProbeAnswer::no();
            case CsvRowKind::Other: break;
        }
    }
    return ProbeAnswer::weak("icici-card-csv-header");
}

Result<Parsed> parse_csv(std::span<const uint8_t> bytes) {
    const utf8::Validation validation = utf8::validate(bytes);
    if (!validation.valid) return KavloError::invalid_format("Invalid UTF-8: " + utf8::describe_fault(validation));
    const std::vector<csv::Record> records =
        csv_records(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (std::none_of(records.begin(), records.end(), is_csv_header))
        return KavloError::invalid_format("not an ICICI credit card CSV: no transaction table");
    Result<CsvStatement> walked = walk_records(records);
    if (!walked) return walked.error();
    CsvStatement& statement = *walked;
    sort_by_txn_date(statement.transactions);

    CreditCardAccount account;
    account.masked_acc_number = statement.cards.empty() ? std::string() : statement.cards.front();

    CcHolder holder;
    holder.name = statement.holder_name;
    holder.address = statement.address;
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
        if (t.kavlo->reward_points) points = add_points(points, *t.kavlo->reward_points);
    }
    CcKavloSummary& figures = account.summary.emplace().kavlo.emplace();
    figures.payment_credit = credits;
    figures.purchases_debits = debits;
    figures.reward_points_summary = transaction_points_summary(points);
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

    ValidationReport report;
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::credit_cards::icici
