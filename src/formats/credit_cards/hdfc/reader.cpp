/*
 * Reads an HDFC card statement from the first sheet's rows in one pass of StatementWalk. The walk
 * switches section at each heading row and hands every other row to the reader for the current
 * section: header rows give card numbers, past dues and labelled figures, the account summary
 * gives balances, and transaction, reward point and reward program rows follow. The walk writes
 * straight into the account's summary and record and collects the header fields and transactions.
 * parse then turns these into the holder profile, owner breakdowns, reward figures, a sorted
 * transaction list with its period, and the validation checks.
 */
#include "formats/credit_cards/hdfc/reader.h"

#include <algorithm>
#include <memory>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "formats/common/file_name_dates.h"
#include "formats/common/sheet_text.h"
#include "formats/credit_cards/common/card_rules.h"
#include "formats/credit_cards/hdfc/rows.h"
#include "model/credit_card_account.h"

namespace kavlo::credit_cards::hdfc {

namespace {

// The walk starts in Header; Ignored swallows the rows of blocks the reader does not use until the
// next heading.
enum class Section { Header, AccountSummary, Transactions, RewardPoints, RewardPrograms, Ignored };

std::optional<Section> section_opened_by(std::string_view first_cell) {
    // Exact matches on the first cell; a heading row opens its section and is not read as data.
    if (first_cell == "Account Summary") return Section::AccountSummary;
    if (first_cell == "Transaction type") return Section::Transactions;
    if (first_cell == "Reward Points Summary") return Section::RewardPoints;
    if (first_cell == "Rewards Program Points Summary") return Section::RewardPrograms;
    if (first_cell == "GST Summary" || first_cell == "Cashback Summary" ||
        first_cell.starts_with("State account branch GSTN"))
        return Section::Ignored;
    return std::nullopt;
}

// "Credit Card No. : 4321 XXXX" and the like: the text after the colon that follows the label.
std::optional<std::string> labelled_value(std::string_view cell, std::string_view label) {
    if (!cell.starts_with(label)) return std::nullopt;
    std::string_view rest = cell.substr(label.size());
    // White space is skipped by whole code points, so a multi-byte space between the label and the
    // colon is passed over too.
    for (CodePoint cp = next_code_point(rest); !rest.empty() && is_white_space(cp.value); cp = next_code_point(rest))
        rest.remove_prefix(cp.length);
    // The label must be followed by a colon after any spaces, so "Card No" does not match "Card
    // Number: 1234", whose rest begins "umber".
    if (!rest.starts_with(':')) return std::nullopt;
    const std::string_view value = trim(rest.substr(1));
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

struct HeaderState {
    // The column of the first "Name" row's second cell; every later label row takes its value from
    // this column.
    std::optional<size_t> value_column;
    std::string card_number;
    std::optional<std::string> aan;
    std::string holder_name;
    std::vector<std::string> address_lines;
};

// One pass over the sheet's rows, filling the account as each block says.
class StatementWalk {
public:
    StatementWalk(const std::vector<SheetRow>& rows, CreditCardAccount& account)
        : rows_(rows), summary_(*account.summary), figures_(*summary_.kavlo), record_(*account.kavlo) {}

    void run() {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (auto opened = section_opened_by(rows_[i].front().text)) {
                section_ = *opened;
                if (section_ == Section::Transactions) {
                    // Each transaction heading replaces the column map; when from_header finds
                    // none, rows are skipped until the next heading. has_rewards_column stays true
                    // once any heading had a rewards column.
                    columns_ = TxnColumns::from_header(rows_[i]);
                    has_rewards_column = has_rewards_column || (columns_ && columns_->rewards);
                }
                continue;
            }
            switch (section_) {
                case Section::Header: header_row(i); break;
                case Section::AccountSummary: account_summary_row(i); break;
                case Section::Transactions: transaction_row(rows_[i]); break;
                case Section::RewardPoints: reward_points_row(rows_[i]); break;
                case Section::RewardPrograms: reward_program_row(rows_[i]); break;
                case Section::Ignored: break;
            }
        }
    }

    HeaderState header;
    std::vector<CcTransaction> transactions;
    bool has_rewards_column = false;

private:
    void header_row(size_t i) {
        // Every header row goes through all three readers, since one row can hold numbers, a
        // past-dues heading and a label.
        read_numbers(rows_[i]);
        read_past_dues(i);
        read_label(rows_[i]);
    }

    void read_numbers(const SheetRow& row) {
        for (const SheetCell& cell : row) {
            std::optional<std::string> card = labelled_value(cell.text, "Credit Card No.");
            if (!card) card = labelled_value(cell.text, "Card No");
            // The last matching cell wins, across cells and across header rows.
            if (card) header.card_number = std::move(*card);
            if (auto aan = labelled_value(cell.text, "Alternate Account Number")) header.aan = std::move(aan);
        }
    }

    // The past-dues block: a heading row with "Overlimit" and the ageing columns, and the
    // amounts in the first later row that reaches the "Overlimit" column. The search for one
    // column stops at the next heading in that column, so the searches never overlap and the
    // work stays within the size of the sheet times its width.
    void read_past_dues(size_t i) {
        const SheetRow& heading = rows_[i];
        const auto overlimit = std::find_if(heading.begin(), heading.end(),
                                            [](const SheetCell& cell) { return cell.text == "Overlimit"; });
        if (overlimit == heading.end()) return;
        const size_t first_column = overlimit->column;
        const SheetRow* values = nullptr;
        // Example: with "Overlimit" in column 3, the values come from the first later row that has
        // a cell in column 3.
        for (size_t j = i + 1; j < rows_.size() && !values; ++j)
            if (cell_at(rows_[j], first_column)) values = &rows_[j];
        if (!values) return;
        const auto figure = [&](std::string_view title) -> std::optional<Decimal> {
            for (const SheetCell& cell : heading) {
                // A title matches the first heading cell at or right of "Overlimit" whose text
                // starts with it; a heading with no value under it parses an empty text.
                if (cell.column < first_column || !cell.text.starts_with(title)) continue;
                const std::string* value = cell_at(*values, cell.column);
                return parse_decimal(value ? *value : std::string());
            }
            return std::nullopt;
        };
        // Titles that are absent or do not read count as 0 in the past dues, but the current due
        // stays unset.
        figures_.past_dues = PastDues{figure("Overlimit").value_or(Decimal()), figure("3 Months").value_or(Decimal()),
                                      figure("2 Months").value_or(Decimal()), figure("1 Month").value_or(Decimal())};
        summary_.current_due = figure("Current Dues");
    }

    void read_label(const SheetRow& row) {
        const std::string& first = row.front().text;
        // Only the first "Name" row with a second cell pins the value column; label rows before it
        // read an empty value.
        if (first == "Name" && !header.value_column && row.size() > 1) header.value_column = row[1].column;
        const std::string* cell = header.value_column ? cell_at(row, *header.value_column) : nullptr;
        const std::string value = cell ? *cell : std::string();
        const std::string label = to_lower_ascii(first);
        if (label == "name") header.holder_name = value;
        else if (label == "address") {
            // Several address rows accumulate in order; set_holder joins them.
            if (!value.empty()) header.address_lines.push_back(value);
        } else if (label == "credit limit") summary_.credit_limit = parse_decimal(value);
        else if (label == "available limit") summary_.available_credit = parse_decimal(value);
        else if (label == "available cash limit") summary_.cash_limit = parse_decimal(value);
        else if (label == "statement date") read_statement_date(value);
        else if (label == "payment due date") summary_.due_date = parse_date(value);
        else if (label == "total amount due") summary_.total_due_amount = parse_decimal(value);
        else if (label == "minimum amount due") summary_.min_due_amount = parse_decimal(value);
    }

    // The statement date on the sheet outranks a date taken from the file name.
    void read_statement_date(std::string_view value) {
        summary_.last_statement_date = parse_date(value);
        if (!summary_.last_statement_date) return;
        // The date is kept as IST midnight and the derived marker is cleared.
        record_.common.generated_date = ist_midnight(*summary_.last_statement_date);
        record_.common.generated_date_derived.reset();
        record_.common.add_date_only(DateOnlyField::GeneratedDate);
    }

    // The figures sit by position in the row under "Opening Bal".
    void account_summary_row(size_t i) {
        // Only the row right after "Opening Bal" is read. That row later comes through here itself
        // and is ignored, since its first cell is not the label.
        if (rows_[i].front().text != "Opening Bal" || i + 1 >= rows_.size()) return;
        const SheetRow& values = rows_[i + 1];
        if (values.size() < 5) return;
        // Position 0 of the values row is not used.
        figures_.opening_balance = parse_decimal(values[1].text);
        figures_.payment_credit = parse_decimal(values[2].text);
        figures_.purchases_debits = parse_decimal(values[3].text);
        summary_.finance_charges = parse_decimal(values[4].text);
    }

    void transaction_row(const SheetRow& row) {
        if (!columns_) return;
        const TxnColumns& columns = *columns_;
        const auto text_at = [&](size_t column) {
            const std::string* text = cell_at(row, column);
            return text ? *text : std::string();
        };
        const std::optional<Decimal> amount = parse_decimal(text_at(columns.amount));
        if (!amount) return;  // sub-headings and totals inside the table
        CcTransaction transaction;
        transaction.amount = amount->abs();
        const std::string owner = text_at(columns.owner);
        // The owner is the text before any "[", trimmed: "A NAME [XXXX12]" gives "A NAME".
        transaction.kavlo = CcKavloTransaction{std::string(trim(std::string_view(owner).substr(0, owner.find('[')))),
                                               std::nullopt};
        read_transaction_time(text_at(columns.date), transaction);
        transaction.narration = text_at(columns.description);
        // Only an exact "Cr" marks a credit; without a debit column every row is a debit.
        const bool credit = columns.debit && text_at(*columns.debit) == "Cr";
        transaction.txn_type = credit ? TransactionType::Credit : TransactionType::Debit;
        if (columns.rewards) {
            const std::string* points = cell_at(row, *columns.rewards);
            // Points are read only when the row has a cell in the rewards column.
            if (points) transaction.kavlo->reward_points = parse_reward_points(*points);
        }
        transactions.push_back(std::move(transaction));
    }

    static void read_transaction_time(std::string_view cell, CcTransaction& transaction) {
        const std::string_view text = trim(cell);
        // "05/03/2024 / 14:30" reads as that local time, and a bare "05/03/2024" falls back to
        // midnight. Anything else leaves both dates unset but keeps the transaction.
        std::optional<date::local_seconds> local = parse_local_date_time(text, "%d/%m/%Y / %H:%M");
        if (!local) {
            if (auto day = kavlo::parse_date(text, "%d/%m/%Y")) local = date::local_days{*day};
        }
        if (!local) return;
        // The local time is taken as IST and stored in UTC, while value_date keeps the local day.
        transaction.txn_date = ist_to_utc(*local);
        transaction.value_date = Date{date::floor<date::days>(*local)};
    }

    void reward_points_row(const SheetRow& row) {
        // Only the first row of at least five cells that all read as integers is taken, so heading
        // rows, which fail to read, are passed over.
        if (figures_.reward_points_summary || row.size() < 5) return;
        std::vector<int32_t> points;
        for (const SheetCell& cell : row) {
            const std::optional<int32_t> value = parse_i32(cell.text);
            if (!value) return;
            points.push_back(*value);
        }
        RewardPointsSummary& summary = figures_.reward_points_summary.emplace();
        // Positions: opening, earned, disbursed, adjusted or lapsed, closing, then the optional
        // amounts expiring in 30 and in 60 days.
        summary.opening_balance = points[0];
        summary.earned = points[1];
        summary.disbursed = points[2];
        summary.adjusted_lapsed = points[3];
        summary.closing_balance = points[4];
        if (points.size() > 5) summary.expiring_in_30_days = points[5];
        if (points.size() > 6) summary.expiring_in_60_days = points[6];
    }

    void reward_program_row(const SheetRow& row) {
        const std::string& first = row.front().text;
        // Single-cell rows and the "Programs" heading and "Total" rows carry no program;
        // unreadable points count as 0.
        if (row.size() == 1 || first == "Total" || first == "Programs") return;
        figures_.reward_programs.push_back(RewardProgram{first, parse_i32(row[1].text).value_or(0)});
    }

    const std::vector<SheetRow>& rows_;
    CcSummary& summary_;
    CcKavloSummary& figures_;
    KavloCreditCardAccount& record_;
    Section section_ = Section::Header;
    std::optional<TxnColumns> columns_;
};

void set_holder(CreditCardAccount& account, HeaderState& header) {
    CcHolder holder;
    holder.name = std::move(header.holder_name);
    if (!header.address_lines.empty()) {
        std::string address = header.address_lines.front();
        for (size_t i = 1; i < header.address_lines.size(); ++i) address += ", " + header.address_lines[i];
        holder.address = std::move(address);
    }
    // The card number is stored even when empty; a card is listed only when a number was read, and
    // its network is Others.
    account.masked_acc_number = header.card_number;
    if (!header.card_number.empty())
        holder.cards = CcCards{{CcCard{CardType::Others, CardRole::Primary, std::nullopt, header.card_number}}};
    account.profile = single_holder(std::move(holder));
    account.kavlo->aan = std::move(header.aan);
}

// Points the transactions carry (positive ones only) and points the programs award.
void set_reward_figures(CcKavloSummary& figures, const std::vector<CcTransaction>& transactions,
                        bool has_rewards_column) {
    if (!figures.reward_points_summary) return;
    int32_t from_transactions = 0, from_programs = 0;
    for (const CcTransaction& t : transactions) {
        const auto& points = t.kavlo->reward_points;
        // Only positive transaction points count, summed with clamping; program points count
        // whatever their sign.
        if (points && *points >= 1) from_transactions = add_points(from_transactions, *points);
    }
    for (const RewardProgram& program : figures.reward_programs)
        from_programs = add_points(from_programs, program.bonus_points);
    RewardPointsSummary& summary = *figures.reward_points_summary;
    summary.default_rewards = from_transactions;
    // Example: earned 500, transaction points 420 and program points 50 leave 30 unaccounted. This
    // is set only when some transaction heading had a rewards column.
    if (has_rewards_column)
        summary.earned_unaccounted =
            add_points(add_points(summary.earned, -int64_t{from_transactions}), -int64_t{from_programs});
}

void set_period(CcTransactions& transactions, const std::optional<Date>& statement_date) {
    // Emplaced first so the marker exists even when derive_period finds no dates and leaves it as
    // constructed.
    transactions.kavlo.emplace();
    derive_period(transactions, statement_date);
}

void add_reward_checks(ValidationReport& report, const CcKavloSummary& figures) {
    if (!figures.reward_points_summary) return;
    const RewardPointsSummary& points = *figures.reward_points_summary;
    // Four 32-bit figures cannot overflow 64 bits, so the closing balance is recomputed exactly.
    const int64_t closing = int64_t{points.opening_balance} + points.earned - points.disbursed - points.adjusted_lapsed;
    // Example: an opening of 1,000, 500 earned, 200 disbursed and 50 lapsed give 1,250 against the
    // printed closing balance.
    report.add(SummaryCheck::declared_check("reward_points_closing_match", Decimal::from_int(points.closing_balance),
                                            Decimal::from_int(closing)));
    if (points.earned_unaccounted)
        report.add(SummaryCheck::derived_check("reward_points_earned_match", Decimal::from_int(points.earned),
                                               Decimal::from_int(int64_t{points.earned} - *points.earned_unaccounted)));
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return ProbeAnswer::no();
    // The head text is upper-cased; the owner column heading gives a strong answer, the alternate
    // account number label a weak one.
    const std::string head = sheets->head_text(60);
    if (contains(head, "PRIMARY / ADDON CUSTOMER NAME")) return ProbeAnswer::strong("hdfc-card-columns");
    if (contains(head, "ALTERNATE ACCOUNT NUMBER:")) return ProbeAnswer::weak("hdfc-card-aan");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    Result<const Sheet*> sheet = sheet_text::first_sheet(decoded);
    if (!sheet) return sheet.error();
    // parse probes again, so a sheet with neither heading fails as a wrong format instead of
    // giving an empty account.
    if (probe(decoded).strength == Strength::No)
        return KavloError::invalid_format("Not an HDFC credit card statement: no HDFC card headings");

    CreditCardAccount account;
    account.kavlo.emplace().institution_name = std::string(format_institution(Format::CcHdfc));
    account.summary.emplace().kavlo.emplace();
    // A date from the file name is marked derived; a statement date on the sheet replaces it.
    if (const auto named = dashed_date_in_file_name(request.filename)) account.kavlo->common.set_derived_generated_date(*named);

    const std::vector<SheetRow> rows = cells_of(**sheet);
    StatementWalk walk(rows, account);
    walk.run();

    set_holder(account, walk.header);
    CcKavloSummary& figures = *account.summary->kavlo;
    // Breakdowns are built before sorting, which their sums do not depend on; a transaction
    // without an owner name goes under "Unknown".
    for (const CcTransaction& t : walk.transactions) {
        const std::string& owner = *t.kavlo->owner;
        add_to_breakdown(figures, owner.empty() ? "Unknown" : owner, t);
    }
    set_reward_figures(figures, walk.transactions, walk.has_rewards_column);
    // Sorting comes before set_period, which takes the first and last transactions when no
    // statement date was read.
    sort_by_txn_date(walk.transactions);
    CcTransactions& transactions = account.transactions.emplace();
    transactions.transaction = std::move(walk.transactions);
    set_period(transactions, account.summary->last_statement_date);

    ValidationReport report;
    // Printed summary totals are checked against transaction and owner sums here, followed by the
    // reward point checks.
    add_amount_checks(report, *account.summary, transactions.transaction);
    add_reward_checks(report, figures);
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::credit_cards::hdfc
