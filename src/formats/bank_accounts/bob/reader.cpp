/*
 * Reads a Bank of Baroda statement workbook into a deposit account. probe looks for the bank's
 * title, heading and field phrases in the head of the sheet, compared in upper case. parse sends
 * every row of the first sheet through scan. Each row first passes read_label and read_fixed_row,
 * which fill one Header. Rows after a "TRAN DATE" heading also pass read_transaction, using the
 * columns that heading names. The transactions are reversed to oldest first, because
 * hand_over_unsummed takes the opening balance from the front and the current balance from the
 * back.
 */
#include "formats/bank_accounts/bob/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/sheet_text.h"
#include "model/deposit_account.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::bob {

namespace {

using Row = std::vector<std::string>;

// How many rows from the top of the sheet probe reads for its phrases.
constexpr size_t kHeadRows = 40;
// Day first, then month, then a four-digit year, e.g. "05/03/2024".
constexpr const char* kDateFormat = "%d/%m/%Y";

// Label values sit a fixed number of columns right of their label in the merged layout.
constexpr size_t kLabelValueCol = 4;
// The value sits 6 cells right of its label: "Account No:" in column 10 gives the value in column
// 16.
constexpr size_t kLabelValueDistance = 6;
// Only an "IFSC Code:" row that reaches this column can give the nominee.
constexpr size_t kNominationCol = 20;
// Fixed rows of the head: the holder-name cell, the address cell, the printed holder name.
constexpr size_t kHolderRow = 0, kAddressRow = 1, kNameRow = 9;
// The holder and address rows must reach at least this many cells before their columns 1 and 13
// are read.
constexpr size_t kFixedRowMinCells = 14;
constexpr size_t kHolderCol = 1, kAddressCol = 13;
// Where the table's fields sit (each at the left edge of its merged range). Exports lay the
// table out over 26 columns or, with a cheque number column, over 15; the heading row names them.
struct Columns {
    // Defaults for the 26-column layout; columns_of overwrites any field whose heading it finds.
    size_t value_date = 2, narration = 5, debit = 11, credit = 17, balance = 24;
    // Set only when the heading row has a cell starting "CHQ"; otherwise transactions get no
    // reference.
    std::optional<size_t> reference;
};

// Heading prefixes paired with the Columns field they set; columns_of writes a matching cell's
// index through the member pointer.
constexpr std::pair<std::string_view, size_t Columns::*> kHeadings[] = {
    {"VALUE DATE", &Columns::value_date}, {"NARRATION", &Columns::narration}, {"WITHDRAWAL", &Columns::debit},
    {"DEPOSIT", &Columns::credit},        {"BALANCE", &Columns::balance},
};
// Matched as a prefix, so any heading that starts "CHQ" marks the reference column.
constexpr std::string_view kChequeHeading = "CHQ";

// The columns the "TRAN DATE" heading row names; one it does not name keeps its usual place.
Columns columns_of(const Row& heading) {
    // If two cells start with the same heading, the later index wins.
    Columns columns;
    for (size_t i = 0; i < heading.size(); ++i) {
        const std::string_view cell = heading[i];
        for (const auto& [name, column] : kHeadings)
            if (starts_with(cell, name)) columns.*column = i;
        if (starts_with(cell, kChequeHeading)) columns.reference = i;
    }
    return columns;
}

// The export writes its download time as a spreadsheet serial number: days since day zero.
constexpr double kSerialLow = 40000, kSerialHigh = 60000;
// Serial 45000.5 gives 45000 days after this day at 12:00:00, since 0.5 × 86400 = 43200 seconds.
constexpr date::local_days kSerialDayZero{date::year{1899} / 12 / 30};

// Filled row by row as scan walks the whole sheet. assign keeps an earlier value when a later row
// yields nothing.
struct Header {
    std::optional<std::string> holder_name;
    std::optional<std::string> address;
    std::optional<std::string> customer_id;
    std::optional<std::string> account_number;
    std::optional<std::string> branch;
    std::optional<std::string> micr;
    std::optional<std::string> ifsc;
    std::optional<HoldingNominee> nominee;
    std::optional<std::string> product;
    std::optional<Date> statement_date;
    std::optional<date::local_seconds> sheet_time;  // wall-clock time in IST
    std::optional<Date> start_date;
    std::optional<Date> end_date;
};

// Axis Bank exports also print "Tran Date" and "Statement of Account No ..." in their head, so
// ACCOUNT NO counts only as this export's own label cell, never inside a longer cell.
bool has_account_no_label(std::string_view head) {
    // The whole line must equal the label, so "Statement of Account No ..." does not count.
    for (std::string_view line : split(head, '\n'))
        if (line == "ACCOUNT NO:") return true;
    return false;
}

void erase_all(std::string& text, std::string_view part) {
    // The search resumes at the erase point, because erasing shifts the rest of the text left onto
    // it.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Amounts carry their direction as a suffix ("1,500.00Cr", "200.00Dr").
std::optional<Decimal> read_amount(std::string_view text) {
    // "1,500.00Cr" becomes "1500.00"; the direction is dropped here, and balance_at restores it
    // for balances.
    std::string digits(text);
    erase_all(digits, ",");
    erase_all(digits, "Cr");
    erase_all(digits, "Dr");
    return sheet_text::read_amount(digits);
}

// An empty value counts as absent.
std::optional<std::string> value_or_absent(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// A cell's text when the row reaches it and it is not empty.
std::optional<std::string> value_at(const Row& row, size_t col) {
    if (col >= row.size() || row[col].empty()) return std::nullopt;
    return row[col];
}

// The value `distance` cells right of the first cell that reads exactly `label`.
std::optional<std::string> value_right_of(const Row& row, std::string_view label, size_t distance) {
    // Only an exact match of the whole cell counts as the label.
    const auto it = std::find(row.begin(), row.end(), label);
    if (it == row.end()) return std::nullopt;
    return value_at(row, static_cast<size_t>(it - row.begin()) + distance);
}

// The text between the first and the second occurrence of `marker` (or the end).
std::optional<std::string_view> after_marker(std::string_view text, std::string_view marker) {
    const size_t at = text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(at + marker.size());
    // For "Holder Name: A: B" with marker ":", this gives " A".
    return rest.substr(0, rest.find(marker));
}

std::optional<Date> read_date(std::string_view text) { return parse_date(trim(text), kDateFormat); }

std::optional<date::local_seconds> spreadsheet_time(std::string_view text) {
    double serial = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, serial);
    // The whole text must read as one number strictly between the bounds. A table date such as
    // "01/04/2024" stops at '/', so it never counts as a time.
    if (error != std::errc() || stop != end || !(serial > kSerialLow && serial < kSerialHigh)) return std::nullopt;
    const double days = std::floor(serial);
    const long long seconds = std::llround((serial - days) * 86400.0);  // halves away from zero
    return date::local_seconds{kSerialDayZero} + date::days{static_cast<int>(days)} + std::chrono::seconds{seconds};
}

// Case is ignored, but the text must be one of the four phrases exactly; any other text leaves the
// nominee as it was.
std::optional<HoldingNominee> nomination(std::string_view text) {
    if (equals_ignore_ascii_case(text, "no") || equals_ignore_ascii_case(text, "not registered"))
        return HoldingNominee::NotRegistered;
    if (equals_ignore_ascii_case(text, "yes") || equals_ignore_ascii_case(text, "registered"))
        return HoldingNominee::Registered;
    return std::nullopt;
}

void assign(std::optional<std::string>& field, std::optional<std::string> value) {
    // An absent value never clears a field that an earlier row set.
    if (value) field = std::move(value);
}

void read_statement_dates(const Row& row, Header& header) {
    // The statement date is whatever follows "as on" in the first cell.
    if (auto on = after_marker(row[0], "as on")) header.statement_date = read_date(*on);
    const auto period_cell = std::find_if(
        row.begin(), row.end(), [](const std::string& cell) { return starts_with(cell, "Statement Period from"); });
    if (period_cell == row.end()) return;
    // For "Statement Period from 01/04/2024 to 30/04/2024", the split gives " 01/04/2024 " and "
    // 30/04/2024"; read_date trims each part.
    const std::string_view period = std::string_view(*period_cell).substr(period_cell->find("from") + 4);
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = period.find("to"); at != std::string_view::npos; at = period.find("to", start)) {
        parts.push_back(period.substr(start, at - start));
        start = at + 2;
    }
    parts.push_back(period.substr(start));
    // Any other count of "to" pieces leaves both dates absent.
    if (parts.size() != 2) return;
    header.start_date = read_date(parts[0]);
    header.end_date = read_date(parts[1]);
}

// Labels in the first cell of a row; their values sit at fixed columns of the same row.
void read_label(const Row& row, Header& header) {
    // Runs on every row, table rows included; only the label prefixes below, or a serial time,
    // change the header.
    const std::string& c0 = row[0];
    if (starts_with(c0, "Customer Id:")) {
        assign(header.customer_id, value_at(row, kLabelValueCol));
        assign(header.account_number, value_right_of(row, "Account No:", kLabelValueDistance));
    } else if (starts_with(c0, "Branch Name:")) {
        assign(header.branch, value_at(row, kLabelValueCol));
        assign(header.micr, value_right_of(row, "MICR Code:", kLabelValueDistance));
    } else if (starts_with(c0, "IFSC Code:")) {
        // A row shorter than 5 cells yields neither the IFSC nor the nominee.
        if (row.size() < kLabelValueCol + 1) return;
        assign(header.ifsc, value_at(row, kLabelValueCol));
        if (row.size() > kNominationCol)
            if (auto nominee = nomination(row[kNominationCol])) header.nominee = nominee;
    } else if (starts_with(c0, "Statement of transactions in")) {
        // The capture stops lazily before the first whitespace followed by digits: "Statement of
        // transactions in Savings Account 1234" gives "Savings Account".
        static const RE2 kProduct(R"(Statement of transactions in\s+(.*?)\s+\d+)");
        std::string product;
        if (RE2::PartialMatch(c0, kProduct, &product)) assign(header.product, value_or_absent(trim(product)));
    } else if (starts_with(c0, "Your Account Statement as on")) {
        read_statement_dates(row, header);
    } else if (auto time = spreadsheet_time(c0)) {
        header.sheet_time = time;
    }
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    // Matches do not overlap and each one is replaced once, left to right.
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    return out.append(text.substr(start));
}

std::string join_lines(std::string_view text) {
    // "\r\n" goes first so it becomes one separator rather than two; "12 MG Road\r\nPune" gives
    // "12 MG Road, Pune".
    return replace_all(replace_all(replace_all(text, "\r\n", "\n"), "\r", "\n"), "\n", ", ");
}

void read_fixed_row(size_t r, const Row& row, Header& header) {
    // The row must be 0 and reach 14 cells before cell 1 is read, which keeps the index in range.
    if (r == kHolderRow && row.size() >= kFixedRowMinCells && contains(row[kHolderCol], "Holder Name")) {
        if (auto name = after_marker(row[kHolderCol], ":")) assign(header.holder_name, value_or_absent(trim(*name)));
    } else if (r == kAddressRow && row.size() >= kFixedRowMinCells && !row[kAddressCol].empty()) {
        assign(header.address, value_or_absent(trim(join_lines(row[kAddressCol]))));
    } else if (r == kNameRow && row[0].size() > 5) {
        header.holder_name = row[0];
    }
}

// Rules are tried in this order, so a narration with both "UPI" and "NEFT" gives Upi. The "CASH"
// rule is case-sensitive, unlike the others.
constexpr ModeRule kModes[] = {
    {ModeRule::Match::UpperContains, "UPI", TransactionMode::Upi},
    {ModeRule::Match::UpperContains, "NEFT", TransactionMode::Ft},
    {ModeRule::Match::UpperContains, "IMPS", TransactionMode::Ft},
    {ModeRule::Match::Contains, "CASH", TransactionMode::Cash},
};

std::optional<Decimal> amount_at(const Row& row, size_t col) {
    return col < row.size() ? read_amount(row[col]) : std::nullopt;
}

// A balance marked "Dr" is an overdrawn account: below zero, so the running balances follow.
Decimal balance_at(const Row& row, size_t col) {
    // An unreadable balance cell gives the default Decimal; "200.00Dr" gives -200.00.
    Decimal balance = amount_at(row, col).value_or(Decimal());
    return row[col].ends_with("Dr") ? -balance : balance;
}

std::optional<Transaction> read_transaction(const Row& row, const Columns& columns) {
    const std::string_view c0 = row[0];
    // Only the text before the first space is read as the date, so a time after the date is
    // dropped. A row whose first cell is not a date is no transaction.
    const auto date = parse_date(c0.substr(0, c0.find(' ')), kDateFormat);
    if (!date) return std::nullopt;
    // The side whose cell reads as an amount at all, credit first: the export leaves the other empty.
    Movement movement;
    if (auto credit = amount_at(row, columns.credit))
        movement = {TransactionType::Credit, *credit};
    else if (auto debit = amount_at(row, columns.debit))
        movement = {TransactionType::Debit, *debit};
    else
        return std::nullopt;
    // A row that does not reach the balance column gets the default Decimal as its balance.
    const Decimal balance = columns.balance < row.size() ? balance_at(row, columns.balance) : Decimal();
    Transaction txn = dated_transaction(movement, balance, *date);
    if (columns.value_date < row.size()) txn.value_date = parse_date(row[columns.value_date], kDateFormat);
    if (columns.narration < row.size()) txn.narration = row[columns.narration];
    if (columns.reference) txn.reference = value_at(row, *columns.reference);
    // The mode is taken from the narration just stored, which is empty when the row does not reach
    // that column.
    txn.mode = mode_from_rules(txn.narration, kModes);
    return txn;
}

struct Scan {
    Header header;
    // Each is dated by day alone; append_transaction marks that on the record once.
    std::vector<Transaction> transactions;  // newest first, as printed
};

Scan scan(const Sheet& sheet, KavloRecordCommon& record) {
    Scan out;
    if (sheet.empty()) return out;
    bool in_table = false;
    Columns columns;
    for (size_t r = 0; r < sheet.height; ++r) {
        const Row row = sheet_text::row_texts(sheet, r);
        read_label(row, out.header);
        read_fixed_row(r, row, out.header);
        const std::string& c0 = row[0];
        // Every "TRAN DATE" row, including one repeated on a later page, rereads the column
        // positions.
        if (c0 == "TRAN DATE") {
            in_table = true;
            columns = columns_of(row);
            continue;
        }
        // Page footers repeat inside the table.
        if (!in_table || c0.empty() || contains(c0, "This is computer-generated") || contains(c0, "Page")) continue;
        // Rows that are not transactions, such as those without a date or without any amount, are
        // dropped silently.
        if (auto txn = read_transaction(row, columns)) append_transaction(out.transactions, std::move(*txn), record);
    }
    return out;
}

std::string clean_address(std::string_view address) {
    // Collapses double spaces and drops the space before commas: "A ,  B" gives "A, B".
    return replace_all(replace_all(address, "  ", " "), " ,", ",");
}

Profile profile_of(const Header& header) {
    Holder holder;
    // A holder with no name found gets an empty name rather than none.
    holder.name = header.holder_name.value_or("");
    if (header.address) holder.address = value_or_absent(clean_address(*header.address));
    holder.nominee = header.nominee;
    holder.kavlo = KavloHolder{header.customer_id};
    Profile profile;
    profile.holders.type = HoldersType::Single;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    const std::optional<std::string> found = sheet_text::head_text(decoded, kHeadRows);
    if (!found) return ProbeAnswer::no();
    const std::string& head = *found;
    // Either the statement title or the bank's name in the head is enough for a strong answer.
    if (contains(head, "STATEMENT OF TRANSACTIONS IN") || contains(head, "BANK OF BARODA"))
        return ProbeAnswer::strong("bob-statement-title");
    // "TRAN DATE" is shared with Axis exports, so it also needs the holder-name label or this
    // export's own "ACCOUNT NO:" line.
    if (contains(head, "TRAN DATE") && (contains(head, "HOLDER NAME") || has_account_no_label(head)))
        return ProbeAnswer::strong("bob-header");
    if (contains(head, "THIS IS COMPUTER-GENERATED") || contains(head, "MICR CODE"))
        return ProbeAnswer::weak("bob-fields");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest&) {
    const auto sheet = sheet_text::first_sheet(decoded);
    if (!sheet.ok()) return sheet.error();
    KavloDepositAccount kavlo;
    kavlo.institution_name = std::string(format_institution(Format::BaBob));
    Scan read = scan(**sheet, kavlo.common);
    const Header& header = read.header;
    std::vector<Transaction>& transactions = read.transactions;
    // Reversed before hand-over, which takes the opening balance from the first transaction and
    // the current balance from the last.
    std::reverse(transactions.begin(), transactions.end());  // oldest first

    // The download time is preferred. A statement date alone gives midnight IST of that day,
    // marked as date-only.
    if (header.sheet_time) {
        kavlo.common.generated_date = ist_to_utc(*header.sheet_time);
    } else if (header.statement_date) {
        kavlo.common.generated_date = ist_midnight(*header.statement_date);
        kavlo.common.add_date_only(DateOnlyField::GeneratedDate);
    }

    return hand_over_unsummed({header.account_number, profile_of(header), header.branch, header.ifsc, header.micr,
                               header.product, header.start_date, header.end_date, std::move(transactions),
                               std::move(kavlo)});
}

}  // namespace kavlo::bank_accounts::bob
