/*
 * Reads the statement that Excel saves from the download. The probe looks for the table's column
 * headings in the first rows of text. Parsing walks the first sheet one row at a time: rows above
 * the "Txn Date ... Balance" heading feed the labelled-head reader through their first two cells,
 * the heading row fixes the column positions, and each later row with a debit or credit becomes a
 * transaction appended through the shared record. The generated date comes from the head's
 * statement date, or else from the stamp in the sheet name.
 */
#include "formats/bank_accounts/sbi/workbook.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "base/unreadable.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/bank_accounts/sbi/labelled_head.h"
#include "formats/bank_accounts/sbi/table.h"
#include "formats/common/sheet_text.h"

namespace kavlo::bank_accounts::sbi {

namespace {

using Row = std::vector<std::string>;

constexpr size_t kHeadRows = 40;
constexpr size_t kLabelCol = 0, kValueCol = 1;

// Column positions used when the heading has no cell of that name, so a heading without "Debit"
// still reads debits from column 4; value date and reference have no default and are read only
// when their headings appear.
struct Columns {
    size_t date = 0, description = 2, debit = 4, credit = 5, balance = 6;
    std::optional<size_t> value_date, reference;
};

// Member pointers let one loop set whichever field an exact, case-insensitive heading name
// selects.
constexpr std::pair<std::string_view, size_t Columns::*> kHeadings[] = {
    {"Txn Date", &Columns::date}, {"Description", &Columns::description}, {"Debit", &Columns::debit},
    {"Credit", &Columns::credit}, {"Balance", &Columns::balance},
};

// The scan also uses this after the table starts, to skip a heading row printed again.
bool is_heading(const Row& row) {
    return !row.empty() && equals_ignore_ascii_case(row[0], "Txn Date") &&
           std::any_of(row.begin(), row.end(),
                       [](const std::string& cell) { return equals_ignore_ascii_case(cell, "Balance"); });
}

// Each match overwrites, so a name found in two cells takes the later column; the reference
// heading matches by upper-cased prefix, so "Ref No./Cheque No." counts.
Columns columns_of(const Row& heading) {
    Columns columns;
    for (size_t i = 0; i < heading.size(); ++i) {
        const std::string_view cell = heading[i];
        for (const auto& [name, column] : kHeadings)
            if (equals_ignore_ascii_case(cell, name)) columns.*column = i;
        if (equals_ignore_ascii_case(cell, "Value Date")) columns.value_date = i;
        if (starts_with(to_upper(cell), "REF NO.")) columns.reference = i;
    }
    return columns;
}

// A cell stored as a date serial gives that day directly; only other cells fall back to reading
// the printed text as a head date.
std::optional<Date> date_of(const Cell& cell, std::string_view text) {
    if (auto day = sheet_text::serial_date(cell)) return day;
    return read_head_date(text);
}

std::optional<std::string> reference_of(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// The export ends every description with "--".
std::string narration_of(std::string_view text) {
    std::string_view narration = trim(text);
    if (narration.ends_with("--")) narration.remove_suffix(2);
    return std::string(trim(narration));
}

// A column past the end of a short row reads as empty text, the same as a blank cell.
std::string_view cell_at(const Row& row, size_t col) { return col < row.size() ? std::string_view(row[col]) : ""; }

// An empty amount cell (the export leaves a single space) is no amount; any other text that does
// not read is noted as unreadable.
std::optional<Decimal> amount_at(const Row& row, size_t col) {
    const std::string_view text = cell_at(row, col);
    // Row texts are trimmed as they are read, so the single space of a blank export cell arrives
    // here as empty.
    if (text.empty()) return std::nullopt;
    std::optional<Decimal> amount = sheet_text::read_amount(text);
    if (!amount) unreadable::note("amount", text);
    return amount;
}

// A row with something in its debit or credit cell is a transaction (one whose amount does not
// read moves nothing); the blank row and the footer have neither.
std::optional<Transaction> read_transaction(const Sheet& sheet, size_t r, const Row& row, const Columns& columns) {
    if (cell_at(row, columns.debit).empty() && cell_at(row, columns.credit).empty()) return std::nullopt;
    const std::optional<Decimal> debit = amount_at(row, columns.debit);
    const std::optional<Decimal> credit = amount_at(row, columns.credit);
    Movement movement{TransactionType::Debit, debit.value_or(Decimal())};
    // Debit wins whenever its cell reads; e.g. debit "" and credit "500.00" give a credit of 500,
    // while an unreadable debit with an empty credit gives a debit of zero.
    if (!debit && credit) movement = {TransactionType::Credit, *credit};
    const std::string_view date_text = cell_at(row, columns.date);
    const Cell& date_cell = sheet.at(r, columns.date);
    const std::optional<Date> day =
        printed_date(date_text, [&](std::string_view text) { return date_of(date_cell, text); });
    // A balance that is blank or does not read becomes zero rather than dropping the row.
    Transaction t = dated_transaction(movement, amount_at(row, columns.balance).value_or(Decimal()), day);
    if (columns.value_date) t.value_date = date_of(sheet.at(r, *columns.value_date), row[*columns.value_date]);
    t.narration = narration_of(cell_at(row, columns.description));
    if (columns.reference) t.reference = reference_of(row[*columns.reference]);
    t.mode = labelled_mode_of(t.narration);
    return t;
}

// heading_found lets parse_workbook refuse a sheet whose table heading never appeared.
struct Scan {
    LabelledHead head;
    std::vector<Transaction> transactions;  // oldest first, as printed
    bool heading_found = false;
};

Scan scan(const Sheet& sheet, KavloRecordCommon& record) {
    Scan out;
    LabelledHeadReader head;
    Columns columns;
    // One row buffer is reused for every row so its strings keep their storage.
    Row row;
    for (size_t r = 0; r < sheet.height; ++r) {
        sheet_text::read_row_texts(sheet, r, row);
        if (!out.heading_found) {
            if (is_heading(row)) {
                out.heading_found = true;
                columns = columns_of(row);
                continue;
            }
            // Both the label and value cells must exist before the head reader sees the row.
            if (row.size() > kValueCol)
                head.read(row[kLabelCol], row[kValueCol], sheet_text::serial_date(sheet.at(r, kValueCol)));
            continue;
        }
        // Rows too short to reach the balance column, and repeated headings, are skipped.
        if (row.size() <= columns.balance || is_heading(row)) continue;
        if (auto t = read_transaction(sheet, r, row, columns))
            append_transaction(out.transactions, std::move(*t), record);
    }
    out.head = std::move(head.head);
    return out;
}

// The sheet is named after the downloaded file, whose name starts with the download time in
// milliseconds since 1970 ("1683341913488" and 16 letters).
std::optional<DateTime> sheet_name_time(const std::string& name) {
    // The whole name must be 13 digits then 16 letters; e.g. "1683341913488" plus 16 letters gives
    // 1683341913 seconds, the millisecond remainder dropped by integer division.
    static const RE2 kStamp(R"((\d{13})[A-Za-z]{16})");
    int64_t millis = 0;
    if (!RE2::FullMatch(name, kStamp, &millis)) return std::nullopt;
    return DateTime{std::chrono::seconds{millis / 1000}};
}

}  // namespace

ProbeAnswer probe_workbook(Decoded& decoded) {
    const std::optional<std::string> head = sheet_text::head_text(decoded, kHeadRows);
    // Both table headings are required; the head labels "CIF NO." and "ACCOUNT NAME" raise the
    // answer from weak (a copy of the table alone) to strong.
    if (!head || !contains(*head, "TXN DATE") || !contains(*head, "REF NO./CHEQUE NO.")) return ProbeAnswer::no();
    if (contains(*head, "CIF NO.") && contains(*head, "ACCOUNT NAME")) return ProbeAnswer::strong("sbi-export-header");
    return ProbeAnswer::weak("sbi-export-table");
}

Result<Parsed> parse_workbook(Decoded& decoded) {
    const auto sheet = sheet_text::first_sheet(decoded);
    if (!sheet.ok()) return sheet.error();
    KavloDepositAccount kavlo;
    kavlo.institution_name = std::string(format_institution(Format::BaSbi));
    Scan read = scan(**sheet, kavlo.common);
    if (!read.heading_found)
        return KavloError::invalid_format(
            "Not a State Bank of India statement: no \"Txn Date ... Balance\" table heading found");
    LabelledHead& head = read.head;
    // A statement date from the head is stamped at IST midnight and marked date-only; only without
    // it is the sheet-name stamp used, and then marked as derived.
    if (head.statement_date) {
        kavlo.common.generated_date = ist_midnight(*head.statement_date);
        kavlo.common.add_date_only(DateOnlyField::GeneratedDate);
    } else if (auto stamped = sheet_name_time((*sheet)->name)) {
        kavlo.common.generated_date = stamped;
        kavlo.common.generated_date_derived = true;
    }
    std::vector<SummaryCheck> checks = balance_on_day_checks(head, read.transactions);
    return hand_over_unsummed({std::move(head.account_number), profile_of(head), std::move(head.branch),
                               std::move(head.ifsc), std::move(head.micr), std::move(head.product), head.start_date,
                               head.end_date, std::move(read.transactions), std::move(kavlo), head.drawing_limit,
                               std::move(checks)});
}

}  // namespace kavlo::bank_accounts::sbi
