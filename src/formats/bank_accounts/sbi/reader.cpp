/*
 * Detects and reads State Bank of India statements. Non-PDF containers go to the workbook reader,
 * and PDFs whose first page shows an online layout go to parse_online. Every other PDF is scanned
 * here: each page's characters are grouped into lines, the lines are split into blocks at vertical
 * gaps, and every line feeds the header, date and summary readers. Blocks inside the table go to
 * read_block. After the last page, the transactions are checked against the declared summary, and
 * the header fields, balances, period and generation date are assembled into a DepositAccount.
 */
#include "formats/bank_accounts/sbi/reader.h"

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "decode/pdf/line_grouping.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/bank_accounts/sbi/header.h"
#include "formats/bank_accounts/sbi/online.h"
#include "formats/bank_accounts/sbi/table.h"
#include "formats/bank_accounts/sbi/workbook.h"
#include "formats/common/pdf_pages.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::sbi {

namespace {

constexpr double kLineTolerance = 2.0;
constexpr double kBlockGap = 11.5;       // lines further apart than this start a new block
constexpr size_t kHeaderPages = 2;       // the account header labels are looked for here
// Fewer than ten bytes and containing "Balance": a lone "Balance" (7 bytes) opens the table, while
// "Opening Balance" does not.
constexpr size_t kColumnHeadingBytes = 10;  // "Balance" alone on its line heads the table

// Upper case, because probe compares against the upper-cased first-page text.
constexpr std::string_view kProbeFields[] = {"ACCOUNT NUMBER", "IFSC CODE", "MICR CODE", "CIF NUMBER", "BRANCH NAME"};
// Matched as printed, not upper-cased. Two of them must appear in the first pages for the header
// marker to hold.
constexpr std::string_view kHeaderLabels[] = {"Account Number", "Account Name", "IFSC Code",
                                              "MICR Code",      "Branch Name",  "CIF Number"};

template <size_t N>
size_t count_present(std::string_view text, const std::string_view (&needles)[N]) {
    size_t found = 0;
    for (std::string_view needle : needles) found += contains(text, needle) ? 1 : 0;
    return found;
}

bool has_account_header(std::string_view first_pages_text) { return count_present(first_pages_text, kHeaderLabels) >= 2; }

// The generation stamp "ddmmyyyy_hhmmss" in the file name; only the day is used.
std::optional<Date> file_name_date(const std::optional<std::string>& file_name) {
    // For example, a name holding "15042024_103000" gives day 15, month 4, year 2024; the time
    // groups must be present but are not read. The first stamp in the name is used. A day that
    // does not exist, such as 31022024, fails ok() and gives nothing.
    static const RE2 kStamp(R"((\d{2})(\d{2})(\d{4})_(\d{2})(\d{2})(\d{2}))");
    if (!file_name) return std::nullopt;
    unsigned day = 0, month = 0;
    int year = 0;
    if (!RE2::PartialMatch(*file_name, kStamp, &day, &month, &year)) return std::nullopt;
    const Date stamped{date::year{year}, date::month{month}, date::day{day}};
    if (!stamped.ok()) return std::nullopt;
    return stamped;
}

// The page scan: lines into blocks, every line read for header material, dates, the summary
// and table boundaries, and each table block read as transactions.
class Scan {
public:
    HeaderReader header;
    // Only the first "Date of Statement" found is kept.
    std::optional<DateTime> statement_date;
    std::optional<Date> period_start, period_end;
    DeclaredSummary declared;
    std::vector<Transaction> transactions;
    KavloRecordCommon record;
    bool table_seen = false;  // the column heading was met

    void page(const Chars& chars);

private:
    // Reads the line; true when its block is no transaction.
    bool line(const StatementLine& line);
    void dates(std::string_view text);
    void block(std::span<const StatementLine> lines);

    // Stays set across blocks and pages until a summary or closing line clears it.
    bool in_table_ = false;
};

void Scan::page(const Chars& chars) {
    std::vector<StatementLine> lines;
    for (pdf::Line& grouped : pdf::group_into_lines(chars, kLineTolerance)) {
        if (grouped.chars.empty()) continue;  // no text and no position: nothing to read
        const CharItem& first = grouped.chars.front();
        // The text is trimmed, and the line's x and y come from its first character.
        lines.push_back({std::string(trim(grouped.text)), first.x0, first.y0});
    }
    size_t start = 0;
    // Running the index up to the size closes the last block. For example, y values 100, 110 and
    // 125 make blocks {100, 110} and {125}, because 10 is within 11.5 and 15 is not. A gap that
    // compares as NaN does not split. A page without lines reads no block.
    for (size_t i = 1; i <= lines.size(); ++i) {
        if (i < lines.size() && !(std::fabs(lines[i].y - lines[i - 1].y) > kBlockGap)) continue;
        block(std::span(lines).subspan(start, i - start));
        start = i;
    }
}

void Scan::block(std::span<const StatementLine> lines) {
    bool skip = false;
    // line is called for every line, even after one has asked to skip, so no header, date or
    // summary text is missed.
    for (const StatementLine& l : lines) skip = line(l) || skip;
    // A block is read as transactions only if the table is open after all its lines are read and
    // none of them asked to skip. This is why the heading's own block and the summary block are
    // never read as rows.
    if (!in_table_ || skip) return;
    for (Transaction& t : read_block(lines)) append_transaction(transactions, std::move(t), record);
}

bool Scan::line(const StatementLine& l) {
    const std::string_view text = l.text;
    dates(text);
    read_summary_line(text, declared);
    bool skip = header.line(l);
    // A summary or closing line closes the table and keeps its block from being read.
    if (contains(text, "Statement Summary") || contains(text, "Closing Balance")) {
        in_table_ = false;
        skip = true;
    } else if (text.size() < kColumnHeadingBytes && contains(text, "Balance")) {
        in_table_ = true;
        table_seen = true;
        skip = true;
    }
    // A page-number line also keeps its block out of the transactions.
    return skip || contains(text, "Page no.");
}

void Scan::dates(std::string_view text) {
    static const RE2 kStatementDate(R"(Date of Statement\s*:\s*(\d{2}-\d{2}-\d{4}))");
    static const RE2 kPeriod(R"((?i)Statement From\s*:\s*(\d{2}-\d{2}-\d{4})\s*to\s*(\d{2}-\d{2}-\d{4}))");
    std::string found, until;
    // When the date does not parse, statement_date stays unset and a later line may still supply
    // it.
    if (!statement_date && RE2::PartialMatch(text, kStatementDate, &found)) {
        if (auto day = parse_date(found, "%d-%m-%Y")) {
            statement_date = ist_midnight(*day);
            record.add_date_only(DateOnlyField::GeneratedDate);
        }
    }
    // Each later period line overwrites the earlier dates, one date at a time when only one
    // parses.
    if (RE2::PartialMatch(text, kPeriod, &found, &until)) {
        if (auto start = parse_date(found, "%d-%m-%Y")) period_start = start;
        if (auto end = parse_date(until, "%d-%m-%Y")) period_end = end;
    }
}

// The statement's figures against its transactions. An amount passes within one rupee either
// way, a count only when equal, and every check shows its difference, passed or not.
SummaryCheck summary_check(std::string name, const Decimal& declared, const Decimal& computed, bool within_a_rupee) {
    SummaryCheck check;
    check.name = std::move(name);
    check.source = SummarySource::Declared;
    check.declared = declared;
    check.computed = computed;
    check.delta = declared - computed;
    // With the one-rupee allowance, declared 1000.50 against computed 999.75 gives a delta of 0.75
    // and passes. Counts pass only with a zero delta.
    check.passed = within_a_rupee ? check.delta->abs() <= Decimal::from_int(1) : check.delta->is_zero();
    return check;
}

Decimal count_of(const std::vector<Transaction>& transactions, TransactionType type) {
    int64_t n = 0;
    for (const Transaction& t : transactions) n += t.type == type ? 1 : 0;
    return Decimal::from_int(n);
}

ValidationReport validate(const Scan& scan, const Decimal& opening, const Decimal& current_balance) {
    const std::vector<Transaction>& txns = scan.transactions;
    const DeclaredSummary& d = scan.declared;
    const Totals totals = totals_of(txns);
    ValidationReport report;
    // The row-level check runs the balances forward from the given opening balance.
    report.row_level = check_transaction_balances(opening, txns);
    if (d.opening && !txns.empty())
        report.add(summary_check("opening_balance_match", *d.opening, opening_balance_of(txns.front()), true));
    // Opening plus credits minus debits must come to the current balance. For example, 1000 + 500
    // − 200 = 1300.
    report.add(summary_check("closing_balance_match", current_balance, opening + totals.credits - totals.debits, true));
    if (d.debits) report.add(summary_check("txn_debits_match", *d.debits, totals.debits, true));
    if (d.credits) report.add(summary_check("txn_credits_match", *d.credits, totals.credits, true));
    if (d.debit_count)
        report.add(summary_check("txn_debits_count_match", Decimal::from_int(*d.debit_count),
                                 count_of(txns, TransactionType::Debit), false));
    if (d.credit_count)
        report.add(summary_check("txn_credits_count_match", Decimal::from_int(*d.credit_count),
                                 count_of(txns, TransactionType::Credit), false));
    return report;
}

// A label that was printed without a value counts as absent.
std::optional<std::string> present(const std::optional<std::string>& value) {
    // An empty string becomes nullopt, and an absent value stays absent.
    if (value && value->empty()) return std::nullopt;
    return value;
}

Profile profile_of(const HeaderFields& h) {
    Holder holder;
    holder.name = h.holder_name.value_or("");
    if (!h.address_lines.empty()) holder.address = join_texts(h.address_lines, ", ");
    const std::optional<std::string> nominee = present(h.nominee);
    // Any nominee text other than "Not Available" counts as registered. An absent nominee, or one
    // printed as "Not Available", leaves the field unset.
    if (nominee && *nominee != "Not Available") holder.nominee = HoldingNominee::Registered;
    holder.kavlo = KavloHolder{present(h.customer_id)};
    return Profile{Holders{HoldersType::Single, {std::move(holder)}}};
}

Summary summary_of(const HeaderFields& h, const Decimal& current_balance, const std::optional<Decimal>& opening) {
    Summary summary;
    summary.current_balance = current_balance;
    summary.currency = present(h.currency);
    summary.branch = present(h.branch);
    summary.ifsc_code = present(h.ifsc);
    summary.micr_code = present(h.micr);
    summary.opening_date = h.opening_date;
    std::optional<std::string> product = present(h.product);
    // The extra summary is set only when there is an opening balance or a product.
    if (opening || product) summary.kavlo = KavloSummary{opening, std::move(product)};
    return summary;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    // A PDF container whose PDF is missing is answered no.
    if (decoded.container() != Container::Pdf) return probe_workbook(decoded);
    auto& pdf = decoded.pdf();
    if (!pdf) return ProbeAnswer::no();
    const std::string text = to_upper(pdf->page1_text());
    const size_t fields = count_present(text, kProbeFields);
    // A strong answer needs two probe fields and the bank's name. Otherwise an online layout also
    // answers strong, and three fields without the name answer weak.
    if (fields >= 2 && contains(text, "STATE BANK OF INDIA")) return ProbeAnswer::strong("sbi-statement-header");
    // The older online layout prints the bank's name only in its logo.
    if (online_layout_of(text)) return ProbeAnswer::strong("sbi-online-labels");
    if (fields < 3) return ProbeAnswer::no();
    return ProbeAnswer::weak("sbi-header-fields");
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    if (decoded.container() != Container::Pdf) return parse_workbook(decoded);
    if (auto& pdf = decoded.pdf(); pdf)
        if (auto layout = online_layout_of(to_upper(pdf->page1_text()))) return parse_online(decoded, *layout);
    Scan scan;
    const std::optional<Date> stamped = file_name_date(request.filename);
    // A stamp in the file name marks the generated date as date-only even when the statement
    // prints its own date.
    if (stamped) scan.record.add_date_only(DateOnlyField::GeneratedDate);
    // The header labels are looked for in the characters of the first pages.
    const pdf_pages::Markers header{kHeaderPages, has_account_header,
                                    "Not a State Bank of India statement: no account header found"};
    Result<bool> read = pdf_pages::read(decoded, header, [&](const pdf::Page& page) { scan.page(page.chars); });
    if (!read) return read.error();
    // A layout whose table is not found would otherwise pass as an empty statement.
    if (!scan.table_seen) return KavloError::parse(std::string(kNoTableHeading));

    const std::vector<Transaction>& txns = scan.transactions;
    std::optional<Decimal> opening = scan.declared.opening;
    // The declared opening balance comes first, then the one derived from the first transaction.
    // With neither, validation is skipped and the report stays empty.
    if (!opening && !txns.empty()) opening = opening_balance_of(txns.front());
    // The last printed balance, which the closing check then sets against the movements.
    const Decimal current_balance =
        !txns.empty() ? txns.back().current_balance : scan.declared.closing.value_or(Decimal());
    ValidationReport report;
    if (opening) report = validate(scan, *opening, current_balance);

    const HeaderFields& h = scan.header.fields();
    DepositAccount account;
    // With no account number, the masked number is empty.
    account.masked_acc_number = h.account_number ? mask_account_number(*h.account_number) : "";
    account.profile = profile_of(h);
    account.summary = summary_of(h, current_balance, opening);
    account.transactions = Transactions{scan.period_start, scan.period_end, std::move(scan.transactions), std::nullopt};
    account.kavlo.emplace();
    account.kavlo->institution_name = std::string(format_institution(Format::BaSbi));
    account.kavlo->common = std::move(scan.record);
    // A printed statement date takes precedence over the file-name stamp. A date taken from the
    // stamp is marked as derived.
    if (scan.statement_date) {
        account.kavlo->common.generated_date = scan.statement_date;
    } else if (stamped) {
        account.kavlo->common.generated_date = ist_midnight(*stamped);
        account.kavlo->common.generated_date_derived = true;
    }
    return hand_over(std::move(account), std::move(report));
}

}  // namespace kavlo::bank_accounts::sbi
