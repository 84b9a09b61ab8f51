#include "formats/bank_accounts/sbi/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"

namespace kavlo::bank_accounts::sbi {

namespace {

constexpr size_t kSummaryMinBytes = 31;  // a summary line is longer than 30 bytes
constexpr double kDescriptionLeft = 120.0, kDescriptionRight = 150.0;
constexpr size_t kAmountColumns = 3;  // debit, credit, balance
constexpr size_t kDateColumns = 2;    // transaction date, value date

constexpr ModeRule kModes[] = {
    {ModeRule::Match::StartsWith, "UPI/", TransactionMode::Upi},
    {ModeRule::Match::StartsWith, "TRANSFER TO UPI/", TransactionMode::Upi},
    {ModeRule::Match::StartsWith, "TRANSFER FROM UPI/", TransactionMode::Upi},
    {ModeRule::Match::Contains, "NEFT", TransactionMode::Ft},
    {ModeRule::Match::Contains, "IMPS", TransactionMode::Ft},
    {ModeRule::Match::Contains, "ATM", TransactionMode::Cash},
    {ModeRule::Match::Contains, "CASH", TransactionMode::Cash},
};

// The text without any occurrence of the part, in one left-to-right pass (erasing in place
// would be quadratic on a hostile column of thousands of separators).
std::string without(std::string_view text, std::string_view part) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text.substr(at).starts_with(part)) {
            at += part.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::optional<int64_t> whole_number(std::string_view digits) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Ordering by y in which a y that is not a number comes after every other.
bool y_before(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// A piece of a transaction's description and the y of the line it came from.
struct DescPart {
    std::string text;
    double y = 0;
};

struct MainLine {
    std::string date_text, value_date_text;
    std::optional<Decimal> debit, credit, balance;
    double y = 0;
};

// The description words of a main line: all tokens but the two dates and the three amounts,
// without the "-" an empty reference column leaves at their end.
std::string own_description(const std::vector<std::string_view>& tokens) {
    std::string text;
    for (size_t i = kDateColumns; i + kAmountColumns < tokens.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += tokens[i];
    }
    while (!text.empty() && text.back() == '-') text.pop_back();
    return std::string(trim(text));
}

// A main line and its own description part, or nothing when the line does not start with the
// two dates.
std::optional<std::pair<MainLine, DescPart>> read_main_line(const StatementLine& line) {
    static const RE2 kTransactionStart(R"(^(\d{2}/\d{2}/\d{4})\s+(\d{2}/\d{2}/\d{4}))");
    MainLine main;
    if (!RE2::PartialMatch(line.text, kTransactionStart, &main.date_text, &main.value_date_text)) return std::nullopt;
    main.y = line.y;
    DescPart part{{}, line.y};
    const std::vector<std::string_view> tokens = split_whitespace(line.text);
    if (tokens.size() >= kDateColumns + 1 + kAmountColumns) {
        const size_t n = tokens.size();
        main.debit = plain_amount(tokens[n - 3]);
        main.credit = plain_amount(tokens[n - 2]);
        main.balance = plain_amount(tokens[n - 1]);
        part.text = own_description(tokens);
    }
    return std::pair{std::move(main), std::move(part)};
}

// Which main line a wrapped description line belongs to: the nearest in y, the earlier on a
// tie. Main lines and parts at a y that is not a finite number fall back to the first main
// line. Binary search keeps a block of many lines linear-logarithmic.
class NearestMain {
public:
    explicit NearestMain(const std::vector<MainLine>& mains) {
        for (size_t i = 0; i < mains.size(); ++i)
            if (std::isfinite(mains[i].y)) by_y_.emplace_back(mains[i].y, i);
        std::sort(by_y_.begin(), by_y_.end());
    }

    size_t operator()(double y) const {
        if (by_y_.empty() || !std::isfinite(y)) return 0;
        const auto first_at_or_after = [this](double v) {
            return std::lower_bound(by_y_.begin(), by_y_.end(), std::pair{v, size_t{0}});
        };
        const auto after = first_at_or_after(y);  // the earliest main line at y or further down
        if (after == by_y_.begin()) return after->second;
        const auto before = first_at_or_after(std::prev(after)->first);  // the earliest at the nearest y above
        if (after == by_y_.end()) return before->second;
        const double down = after->first - y, up = y - before->first;
        if (down != up) return down < up ? after->second : before->second;
        return std::min(after->second, before->second);
    }

private:
    std::vector<std::pair<double, size_t>> by_y_;
};

std::string narration_of(std::vector<DescPart> parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const DescPart& a, const DescPart& b) { return y_before(a.y, b.y); });
    std::vector<std::string> texts;
    texts.reserve(parts.size());
    for (DescPart& part : parts) texts.push_back(std::move(part.text));
    return join_texts(texts, " ");
}

Transaction transaction_of(const MainLine& main, std::vector<DescPart> parts) {
    Movement movement{TransactionType::Debit, main.debit.value_or(Decimal())};
    if (main.credit) movement = {TransactionType::Credit, *main.credit};
    const std::optional<Date> day =
        printed_date(main.date_text, [](std::string_view text) { return parse_date(text, "%d/%m/%Y"); });
    Transaction t = dated_transaction(movement, main.balance.value_or(Decimal()), day);
    t.value_date = parse_date(main.value_date_text, "%d/%m/%Y");
    t.narration = narration_of(std::move(parts));
    t.mode = mode_of(t.narration);
    return t;
}

}  // namespace

std::optional<TransactionMode> mode_of(std::string_view narration) { return mode_from_rules(narration, kModes); }

std::optional<TransactionMode> labelled_mode_of(std::string_view narration) {
    if (contains(narration, "TRANSFER-UPI/")) return TransactionMode::Upi;
    return mode_of(narration);
}

std::optional<Decimal> plain_amount(std::string_view text) {
    return Decimal::parse(without(without(without(text, ","), "CR"), "DR"));
}

std::optional<Decimal> signed_amount(std::string_view text) {
    std::optional<Decimal> amount = plain_amount(text);
    if (amount && text.ends_with("DR")) return -*amount;
    return amount;
}

bool read_summary_line(std::string_view line, DeclaredSummary& summary) {
    static const RE2 kSummary(
        R"(^([\d,.]+C?R?D?R?)\s+(\d+)\s+(\d+)\s+([\d,.]+)\s+([\d,.]+)\s+([\d,.]+C?R?D?R?)$)");
    if (line.size() < kSummaryMinBytes || (!contains(line, "CR") && !contains(line, "DR"))) return false;
    std::string opening, debit_count, credit_count, debits, credits, closing;
    if (!RE2::FullMatch(line, kSummary, &opening, &debit_count, &credit_count, &debits, &credits, &closing)) return false;
    const auto keep = [](auto& field, auto value) {
        if (value) field = value;
    };
    keep(summary.opening, signed_amount(opening));
    keep(summary.debit_count, whole_number(debit_count));
    keep(summary.credit_count, whole_number(credit_count));
    keep(summary.debits, plain_amount(debits));
    keep(summary.credits, plain_amount(credits));
    keep(summary.closing, signed_amount(closing));
    return true;
}

std::vector<Transaction> read_block(std::span<const StatementLine> block) {
    // Description parts in line order, each with its main line once that is known.
    std::vector<MainLine> mains;
    std::vector<std::pair<DescPart, std::optional<size_t>>> parts;
    for (const StatementLine& line : block) {
        if (auto main = read_main_line(line)) {
            if (!main->second.text.empty()) parts.emplace_back(std::move(main->second), mains.size());
            mains.push_back(std::move(main->first));
        } else if (line.x > kDescriptionLeft && line.x < kDescriptionRight) {
            parts.emplace_back(DescPart{line.text, line.y}, std::nullopt);
        }
    }
    if (mains.empty()) return {};

    const NearestMain nearest(mains);
    std::vector<std::vector<DescPart>> parts_of(mains.size());
    for (auto& [part, owner] : parts) {
        const size_t index = owner ? *owner : nearest(part.y);
        parts_of[index].push_back(std::move(part));
    }
    std::vector<Transaction> transactions;
    transactions.reserve(mains.size());
    for (size_t i = 0; i < mains.size(); ++i) transactions.push_back(transaction_of(mains[i], std::move(parts_of[i])));
    return transactions;
}

}  // namespace kavlo::bank_accounts::sbi
