/*
 * Builds a DepositAccount from the first sheet of an HDFC statement by passing each row's cell
 * texts, in order, to Scan::row. Scan::row routes each row by its first cell. Rows 0 to 19, until
 * a table heading appears, feed the joined header text and the holder rows. A "Date"/"Narration"
 * heading row switches on table mode and fixes the column positions, and the rows after it become
 * transactions. A "STATEMENT SUMMARY" marker leads to the printed totals. After the scan,
 * read_header pulls the labelled fields out of the header text with regexes, and the totals and
 * balances are checked. assemble then moves the scan's transactions and record into the account.
 */
#include "formats/bank_accounts/hdfc/reader.h"

#include <array>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/sheet_text.h"
#include "model/deposit_account.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::hdfc {

namespace {

using sheet_text::read_amount;

// probe looks for its marker strings only in the head text of this many rows.
constexpr size_t kProbeRows = 40;
constexpr size_t kHeaderRows = 20;  // the header fields are read from rows 0 to 19 only
// The first cell of row 5 is taken as the holder's name.
constexpr size_t kHolderRow = 5;
// Both bounds are inclusive, so rows 6 to 10 can give address lines.
constexpr size_t kFirstAddressRow = 6, kLastAddressRow = 10;
constexpr size_t kTableWidth = 7;  // date, narration, reference, value date, withdrawal, deposit, balance
// A table row whose first cell is shorter than this cannot hold a date, and transaction_row is
// never called for it.
constexpr size_t kShortestDate = 8;  // "01/04/24"

// Where the table's fields sit after the date. The Excel download and the delimited text
// download print the same seven columns in different orders, and their heading rows name them.
struct Columns {
    // These defaults stay in force for any field whose heading the heading row does not hold;
    // columns_of overwrites the rest. The date is always read from cell 0.
    size_t narration = 1, reference = 2, value_date = 3, withdrawal = 4, deposit = 5, balance = 6;
};

// Each heading text points to the Columns field it sets. Most fields have one spelling per
// download, and columns_of compares the texts exactly, so any other spelling leaves its field at
// the default.
constexpr std::pair<std::string_view, size_t Columns::*> kHeadings[] = {
    {"Narration", &Columns::narration},        {"Chq./Ref.No.", &Columns::reference},
    {"Chq/Ref Number", &Columns::reference},   {"Value Dt", &Columns::value_date},
    {"Value Dat", &Columns::value_date},       {"Withdrawal Amt.", &Columns::withdrawal},
    {"Debit Amount", &Columns::withdrawal},    {"Deposit Amt.", &Columns::deposit},
    {"Credit Amount", &Columns::deposit},      {"Closing Balance", &Columns::balance},
};

// The columns a heading row names; a heading the row does not hold keeps its usual place.
Columns columns_of(const std::vector<std::string>& heading) {
    Columns columns;
    // Only the first seven cells count. If two cells match the same field, the later one wins. For
    // example, the heading "Date, Narration, Value Dat, Debit Amount, Credit Amount, Chq/Ref
    // Number, Closing Balance" gives value_date 2, withdrawal 3, deposit 4, reference 5 and
    // balance 6.
    for (size_t i = 0; i < heading.size() && i < kTableWidth; ++i)
        for (const auto& [text, column] : kHeadings)
            if (heading[i] == text) columns.*column = i;
    return columns;
}

// ATM withdrawals are cash to the customer; this bank's narrations never give ATM, FT or OTHERS.
// A "UPI-" prefix is one case of containing "UPI".
constexpr ModeRule kModes[] = {
    {ModeRule::Match::Contains, "UPI", TransactionMode::Upi},
    {ModeRule::Match::StartsWith, "POS ", TransactionMode::Card},
    {ModeRule::Match::Contains, "CCPAY", TransactionMode::Card},
    {ModeRule::Match::Contains, "ATM", TransactionMode::Cash},
    {ModeRule::Match::Contains, "CASH", TransactionMode::Cash},
};

// Each figure stays empty unless the summary's figures row prints it, and add_summary_checks only
// checks the figures that are present.
struct DeclaredSummary {
    std::optional<Decimal> opening, debits, credits, closing;
};

// The row scan: header text and holder rows, then the table, the summary and the footer.
struct Scan {
    std::string header_text;  // every non-empty cell of rows 0-19, each followed by " | "
    std::string holder_name;
    std::vector<std::string> address_lines;
    DeclaredSummary declared;
    std::optional<DateTime> generated_date;
    // True from a heading row until a "**Continue**" row or the summary marker. Each page's
    // repeated heading row switches it on again and recomputes the columns.
    bool in_table = false;
    bool in_summary = false;
    // The header block ends where the table starts: the delimited download has none, and its
    // first rows are transactions.
    bool table_seen = false;
    Columns columns;
    std::vector<Transaction> transactions;
    KavloRecordCommon record;

    // r is the row's index in the sheet. The header logic depends on it, so rows must arrive in
    // sheet order, starting at 0.
    void row(size_t r, const std::vector<std::string>& cells);

private:
    void header_row(size_t r, const std::vector<std::string>& cells);
    void summary_figures(const std::vector<std::string>& cells);
    void generated_on(const std::vector<std::string>& cells);
    void table_row(const std::vector<std::string>& cells);
    void transaction_row(const std::vector<std::string>& cells);
};

// A vector with no cells also counts as empty.
bool all_empty(const std::vector<std::string>& cells) {
    for (const std::string& c : cells)
        if (!c.empty()) return false;
    return true;
}

void Scan::row(size_t r, const std::vector<std::string>& cells) {
    // Returning here also keeps the cells.front() calls below from running on a row that has no
    // cells.
    if (all_empty(cells)) return;
    // The header row then falls through to the checks below, so a heading row within the first 20
    // rows is both collected as header text and starts the table.
    if (r < kHeaderRows && !table_seen) header_row(r, cells);
    const std::string& c0 = cells.front();
    // Any row with an empty first cell is dropped here, whatever its other cells hold.
    if (c0.empty() || starts_with(c0, "*")) return;  // page-break rows of asterisks
    if (contains(c0, "**Continue**")) {
        in_table = false;
        return;
    }
    if (contains(c0, "STATEMENT SUMMARY")) {
        in_summary = true;
        in_table = false;
        return;
    }
    // While the summary flag is set, every row goes to summary_figures only, until it finds the
    // figures row.
    if (in_summary) {
        summary_figures(cells);
        return;
    }
    if (contains(c0, "Generated On:")) {
        generated_on(cells);
        return;
    }
    // Outside the table, every row is dropped unless it is a heading row: "Date" first,
    // "Narration" second, and at least seven cells.
    if (!in_table) {
        in_table = c0 == "Date" && cells.size() >= kTableWidth && cells[1] == "Narration";
        if (in_table) {
            table_seen = true;
            columns = columns_of(cells);
        }
        in_summary = false;
        return;
    }
    table_row(cells);
}

void Scan::header_row(size_t r, const std::vector<std::string>& cells) {
    for (const std::string& c : cells) {
        if (c.empty()) continue;
        header_text += c;
        header_text += " | ";
    }
    const std::string& c0 = cells.front();
    // The name is the result of strip_honorific when it gives one; otherwise it is the cell with
    // its whitespace collapsed.
    if (r == kHolderRow && !c0.empty()) holder_name = strip_honorific(c0).value_or(collapse_whitespace(c0));
    // Joint-holder and nomination lines within rows 6 to 10 are left out of the address.
    if (r >= kFirstAddressRow && r <= kLastAddressRow && !c0.empty() && !contains(c0, "JOINT HOLDERS") &&
        !contains(c0, "Nomination"))
        address_lines.push_back(c0);
}

// Below the summary marker comes a row of captions, then the row of figures: opening balance,
// debit and credit counts, total debits, total credits, closing balance.
void Scan::summary_figures(const std::vector<std::string>& cells) {
    // The caption row has no amount in its first cell, so it returns here and the summary flag
    // stays set. The first row whose first cell reads as an amount is taken as the figures row.
    std::optional<Decimal> opening = read_amount(cells.front());
    if (!opening) return;
    declared.opening = opening;
    in_summary = false;
    // A figures row shorter than seven cells keeps only the opening balance. Cells 4 to 6 are read
    // as debits, credits and closing balance.
    if (cells.size() < kTableWidth) return;
    declared.debits = read_amount(cells[4]);
    declared.credits = read_amount(cells[5]);
    declared.closing = read_amount(cells[6]);
}

// "Generated On:" with the local time of generation in the next cell.
void Scan::generated_on(const std::vector<std::string>& cells) {
    in_summary = false;
    // A lone "Generated On:" cell gives no date.
    if (cells.size() == 1) return;
    const std::string_view when = trim(cells[1]);
    // A full date and time is tried first and converted from IST to UTC. A bare date becomes IST
    // midnight. If neither parses, generated_date is left unchanged.
    if (auto local = parse_local_date_time(when, "%d-%b-%Y %H:%M:%S")) {
        generated_date = ist_to_utc(*local);
    } else if (auto day = kavlo::parse_date(when, "%d-%b-%Y")) {
        generated_date = ist_midnight(*day);
    }
}

void Scan::table_row(const std::vector<std::string>& cells) {
    const std::string& c0 = cells.front();
    // The table's opening balance row is not a transaction.
    if (contains(c0, "Opening Balance")) {
        in_summary = false;
        return;
    }
    // Rows shorter than the table width are dropped before any column is indexed, so the column
    // lookups in transaction_row stay in range.
    if (cells.size() < kTableWidth) return;
    in_summary = false;
    if (c0.size() < kShortestDate) return;
    transaction_row(cells);
}

// The bank prints a reversal as a negative amount in the column of the movement it reverses.
void Scan::transaction_row(const std::vector<std::string>& cells) {
    // An empty or unreadable amount cell counts as zero here.
    const Decimal withdrawal = sheet_text::amount_or_zero(cells[columns.withdrawal]);
    const Decimal deposit = sheet_text::amount_or_zero(cells[columns.deposit]);
    std::optional<Movement> movement = movement_of(withdrawal, deposit, Precedence::DebitFirst);
    // movement_of is tried first, with DebitFirst precedence; if it yields no movement,
    // reversal_of is tried on the same pair. A row that yields no movement from either is dropped.
    if (!movement) movement = reversal_of(withdrawal, deposit);
    if (!movement) return;
    Transaction t =
        dated_transaction(*movement, sheet_text::amount_or_zero(cells[columns.balance]), parse_date(cells[0]));
    t.narration = cells[columns.narration];
    if (!cells[columns.reference].empty()) t.reference = cells[columns.reference];
    // The reference and value date are set only when their cells are non-empty.
    if (!cells[columns.value_date].empty()) t.value_date = parse_date(cells[columns.value_date]);
    t.mode = mode_from_rules(t.narration, kModes);
    append_transaction(transactions, std::move(t), record);
}

// The account fields written as "Label : value" in the header rows.
struct HeaderFields {
    std::optional<HoldingNominee> nominee;
    std::optional<Date> start_date, end_date;
    std::optional<std::string> branch, currency, ifsc, micr, customer_id, product;
    std::optional<Decimal> od_limit;
    std::optional<Date> opening_date;
    std::string masked_account;
};

// Yields the pattern's single capture group, trimmed, or nothing when the pattern does not match.
// Every pattern passed in must have exactly one group.
std::optional<std::string> capture(const std::string& text, const RE2& pattern) {
    std::string found;
    if (!RE2::PartialMatch(text, pattern, &found)) return std::nullopt;
    return std::string(trim(found));
}

// The pattern's words are case-sensitive, but the captured text is compared in upper case. Any
// match other than "Registered" counts as not registered.
std::optional<HoldingNominee> nominee_from(const std::string& text) {
    static const RE2 kNomination(R"(Nomination\s*:\s*(Registered|Not[-\s]Registered))");
    std::optional<std::string> found = capture(text, kNomination);
    if (!found) return std::nullopt;
    const std::string upper = to_upper(*found);
    if (upper == "REGISTERED") return HoldingNominee::Registered;
    return HoldingNominee::NotRegistered;  // "NOT REGISTERED", "NOT-REGISTERED"
}

// Each pattern searches the whole joined header text. Cells are joined with " | ", so the "[^|]+"
// captures for branch and product stop at the end of their own cell. The product is whatever
// follows the account number's first word within that cell.
HeaderFields read_header(const std::string& text) {
    static const RE2 kPeriod(R"(Statement From\s*:\s*(\d{2}/\d{2}/\d{4})\s*To\s*:\s*(\d{2}/\d{2}/\d{4}))");
    static const RE2 kBranch(R"((?:Account Branch|Branch)\s*:\s*([^|]+))");
    static const RE2 kOdLimit(R"(OD Limit\s*:\s*([\d\.]+))");
    static const RE2 kCurrency(R"(Currency\s*:\s*([A-Za-z]+))");
    static const RE2 kIfsc(R"((?:RTGS/NEFT IFSC|IFSC)\s*:\s*([A-Z0-9]+))");
    static const RE2 kMicr(R"(MICR\s*:\s*(\d+))");
    static const RE2 kOpenDate(R"(A/C Open Date\s*:\s*(\d{2}/\d{2}/\d{4}))");
    static const RE2 kAccountNo(R"(Account No\s*:\s*([\w]+))");
    static const RE2 kCustomerId(R"(Cust ID\s*:\s*(\d+))");
    static const RE2 kProduct(R"(Account No\s*:\s*[\w]+\s+([^|]+))");

    HeaderFields h;
    h.nominee = nominee_from(text);
    std::string start, end;
    // The period is taken only when both dates are printed together in the "From : To :" form.
    if (RE2::PartialMatch(text, kPeriod, &start, &end)) {
        h.start_date = parse_date(start);
        h.end_date = parse_date(end);
    }
    h.branch = capture(text, kBranch);
    if (auto limit = capture(text, kOdLimit)) h.od_limit = read_amount(*limit);
    h.currency = capture(text, kCurrency);
    h.ifsc = capture(text, kIfsc);
    h.micr = capture(text, kMicr);
    if (auto opened = capture(text, kOpenDate)) h.opening_date = parse_date(*opened);
    // With no account number in the header, masked_account stays an empty string.
    if (auto number = capture(text, kAccountNo)) h.masked_account = mask_account_number(*number);
    h.customer_id = capture(text, kCustomerId);
    h.product = capture(text, kProduct);
    return h;
}

// Printed totals against the transactions, each only when the statement prints its figure.
void add_summary_checks(ValidationReport& report, const DeclaredSummary& declared,
                        const std::vector<Transaction>& transactions) {
    // The debit and credit checks also run when there are no transactions. The opening and closing
    // checks need a first or last transaction.
    const Totals totals = totals_of(transactions);
    if (declared.debits) report.add(SummaryCheck::declared_check("total_debits_match", *declared.debits, totals.debits));
    if (declared.credits)
        report.add(SummaryCheck::declared_check("total_credits_match", *declared.credits, totals.credits));
    if (transactions.empty()) return;
    if (declared.opening)
        report.add(SummaryCheck::declared_check("opening_balance_match", *declared.opening,
                                                opening_balance_of(transactions.front())));
    if (declared.closing)
        report.add(SummaryCheck::declared_check("closing_balance_match", *declared.closing,
                                                transactions.back().current_balance));
}

// Moves the transactions and the record out of scan, so the scan must not be read afterwards. The
// profile always has exactly one Single holder, even when no name was found.
DepositAccount assemble(Scan& scan, const HeaderFields& header, const std::optional<Decimal>& opening) {
    DepositAccount account;
    account.masked_acc_number = header.masked_account;

    Holder holder;
    holder.name = scan.holder_name;
    if (!scan.address_lines.empty()) holder.address = join_texts(scan.address_lines, ", ");
    holder.nominee = header.nominee;
    if (header.customer_id) holder.kavlo = KavloHolder{header.customer_id};
    account.profile = Profile{Holders{HoldersType::Single, {std::move(holder)}}};

    Summary summary;
    // Uses the printed closing balance first, then the last transaction's balance, then a default
    // Decimal when there are no transactions.
    summary.current_balance = scan.declared.closing.value_or(
        scan.transactions.empty() ? Decimal() : scan.transactions.back().current_balance);
    summary.currency = header.currency;
    summary.branch = header.branch;
    summary.ifsc_code = header.ifsc;
    summary.micr_code = header.micr;
    summary.opening_date = header.opening_date;
    summary.current_od_limit = header.od_limit;
    // The kavlo summary is created only when there is something to put in it.
    if (opening || header.product) summary.kavlo = KavloSummary{opening, header.product};
    account.summary = std::move(summary);

    account.transactions = Transactions{header.start_date, header.end_date, std::move(scan.transactions), std::nullopt};

    account.kavlo.emplace();
    account.kavlo->institution_name = std::string(format_institution(Format::BaHdfc));
    account.kavlo->common = std::move(scan.record);
    // This is set after the record is moved in, so the generation time read from the sheet
    // replaces any value the record carried.
    account.kavlo->common.generated_date = scan.generated_date;
    return account;
}

}  // namespace

std::optional<Date> parse_date(std::string_view text) {
    // Both a two-digit-year and a four-digit-year pattern are given to read_date.
    static constexpr std::array<const char*, 2> kPatterns = {"%d/%m/%y", "%d/%m/%Y"};
    return printed_date(text, [](std::string_view t) { return read_date(t, kPatterns); });
}

ProbeAnswer probe(Decoded& decoded) {
    // The markers are spelled in capitals, and the delimited ones are framed by newlines, so they
    // match only head text in that form. The strong checks run before the weak one.
    const std::optional<std::string> head = sheet_text::head_text(decoded, kProbeRows);
    if (!head) return ProbeAnswer::no();
    if (contains(*head, "HDFC BANK LTD") || contains(*head, "CHQ./REF.NO."))
        return ProbeAnswer::strong("hdfc-bank-header");
    // The delimited download is its table alone, under headings of its own.
    if (contains(*head, "\nVALUE DAT\n") && contains(*head, "\nCHQ/REF NUMBER\n"))
        return ProbeAnswer::strong("hdfc-bank-delimited");
    if (contains(*head, "A/C OPEN DATE") || contains(*head, "ACCOUNT BRANCH :"))
        return ProbeAnswer::weak("hdfc-bank-fields");
    return ProbeAnswer::no();
}

// The request is unused; everything comes from the sheet.
Result<Parsed> parse(Decoded& decoded, const ParseRequest&) {
    Result<const Sheet*> sheet = sheet_text::first_sheet(decoded);
    if (!sheet) return sheet.error();

    Scan scan;
    std::vector<std::string> cells;
    for (size_t r = 0; r < (*sheet)->height; ++r) {
        sheet_text::read_row_texts(**sheet, r, cells);
        scan.row(r, cells);
    }
    // The header fields are read only after the whole sheet has been scanned, because the header
    // text is built up during the scan.
    const HeaderFields header = read_header(scan.header_text);

    // The printed opening balance is preferred. Without it, the opening balance is derived from
    // the first transaction. With neither, no row-level balance check is made.
    std::optional<Decimal> opening = scan.declared.opening;
    if (!opening && !scan.transactions.empty()) opening = opening_balance_of(scan.transactions.front());

    ValidationReport report;
    add_summary_checks(report, scan.declared, scan.transactions);
    if (opening) report.row_level = check_transaction_balances(*opening, scan.transactions);

    return hand_over(assemble(scan, header, opening), std::move(report));
}

}  // namespace kavlo::bank_accounts::hdfc
