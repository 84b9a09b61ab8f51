/*
 * Reads a bank statement from the first sheet of a decoded workbook in one pass of scan. Rows
 * before the row whose first cell is "SRL NO" are header cells, each holding a label and its
 * value, or the holder's address lines. Rows after it are transactions, until a branch-address or
 * legend row ends the table. The Header gathered on the way becomes the holder's Profile, and
 * parse hands it, with the transactions, the statement period and the branch, to
 * hand_over_unsummed. probe judges a workbook only by label and column text in its first rows.
 */
#include "formats/bank_accounts/axis/reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/file_name_dates.h"
#include "formats/common/sheet_text.h"
#include "model/deposit_account.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::axis {

namespace {

using Row = std::vector<std::string>;

// probe looks only at the text of this many rows from the top.
constexpr size_t kHeadRows = 40;

// The holder's address lines sit between the name rows and the labels.
constexpr size_t kFirstAddressRow = 2, kLastAddressRow = 5;
// Only a sheet this wide holds the whole table (the branch column last).
constexpr size_t kTableWidth = 8;
// read_transaction reads columns 1 to 6, so a table row needs at least 7 cells; the branch column
// is read only from rows that are kTableWidth wide.
constexpr size_t kTransactionMinCells = 7;
constexpr size_t kDateCol = 1, kChequeCol = 2, kParticularsCol = 3, kDebitCol = 4, kCreditCol = 5, kBalanceCol = 6,
                 kBranchCol = 7;

enum class Field { Name, CustomerId, Ifsc, Micr, Nominee, Mobile, Email, Pan, JointHolder, AccountLine };

// Header cells hold their label and value together; the label is the start of the cell.
struct Label {
    std::string_view prefix;
    Field field;
};
// The labels are tried in this order, and the first prefix that a cell starts with claims it. The
// account line has no ":-" and is read whole by read_account_line.
constexpr Label kLabels[] = {
    {"Name :-", Field::Name},
    {"Customer ID :-", Field::CustomerId},
    {"IFSC Code :-", Field::Ifsc},
    {"MICR Code :-", Field::Micr},
    {"Nominee Registered :-", Field::Nominee},
    {"Registered Mobile No :-", Field::Mobile},
    {"Registered Email ID :-", Field::Email},
    {"PAN :-", Field::Pan},
    {"Joint Holder :-", Field::JointHolder},
    {"Statement of Account No", Field::AccountLine},
};

// A label that never appears leaves its field absent; an empty branch means that neither the table
// nor the branch-address row gave one.
struct Header {
    std::optional<std::string> name;
    std::optional<std::string> customer_id;
    std::optional<std::string> ifsc;
    std::optional<std::string> micr;
    std::optional<HoldingNominee> nominee;
    std::optional<std::string> mobile;
    std::optional<std::string> email;
    std::optional<std::string> pan;
    bool joint = false;
    std::optional<std::string> account_number;
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<std::string> address_lines;
    std::string branch;
};

// A label with nothing after it records an absent value, not an empty string.
std::optional<std::string> value_or_absent(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// Only the first letter counts, so "Yes" and "Y" both mean registered; any other value, including
// an empty one, leaves the nominee unknown.
std::optional<HoldingNominee> nominee_of(std::string_view value) {
    if (starts_with(value, "Y")) return HoldingNominee::Registered;
    if (starts_with(value, "N")) return HoldingNominee::NotRegistered;
    return std::nullopt;
}

// The pattern runs on the whole cell, not on the value after the label. For example, "Statement of
// Account No - 123456 for the period (From : 01-04-2024 To : 30-06-2024)" gives number 123456, a
// start of 1 April 2024 and an end of 30 June 2024. A cell that does not match leaves the header
// untouched.
void read_account_line(const std::string& cell, Header& header) {
    // A function-local static, so the pattern is compiled once, on the first call.
    static const RE2 kAccountLine(R"(Account No\s*-\s*(\d+).*?From\s*:\s*([\d-]+)\s*To\s*:\s*([\d-]+))");
    std::string number, from, to;
    if (!RE2::PartialMatch(cell, kAccountLine, &number, &from, &to)) return;
    header.account_number = number;
    header.start_date = parse_date(from, "%d-%m-%Y");
    header.end_date = parse_date(to, "%d-%m-%Y");
}

void record(Field field, const std::string& cell, std::string_view value, Header& header) {
    switch (field) {
        case Field::Name: header.name = value_or_absent(value); break;
        case Field::CustomerId: header.customer_id = value_or_absent(value); break;
        case Field::Ifsc: header.ifsc = value_or_absent(value); break;
        case Field::Micr: header.micr = value_or_absent(value); break;
        case Field::Nominee: header.nominee = nominee_of(value); break;
        case Field::Mobile: header.mobile = value_or_absent(value); break;
        case Field::Email: header.email = value_or_absent(value); break;
        case Field::Pan: header.pan = value_or_absent(value); break;
        // Any value other than "-" marks the account joint, an empty value included.
        case Field::JointHolder: header.joint = value != "-"; break;
        case Field::AccountLine: read_account_line(cell, header); break;
    }
}

// True when the cell is one of the header labels (and its value has been recorded).
bool read_label(const std::string& c0, Header& header) {
    // The value is what follows the matched prefix, with its white space trimmed.
    for (const Label& label : kLabels) {
        if (!starts_with(c0, label.prefix)) continue;
        record(label.field, c0, trim(std::string_view(c0).substr(label.prefix.size())), header);
        return true;
    }
    return false;
}

// "BRANCH ADDRESS - [MG ROAD] BENGALURU" names the branch in brackets; without them, the
// branch is what comes before the first bracket or comma.
void read_branch_address(std::string_view c0, std::string& branch) {
    // The branch keeps everything up to and including the first ']', so "BRANCH ADDRESS - [MG
    // ROAD] BENGALURU" gives "[MG ROAD]". A cell that is only the prefix leaves the branch as it
    // was.
    constexpr std::string_view kPrefix = "BRANCH ADDRESS -";
    if (!starts_with(c0, kPrefix) || c0.size() <= kPrefix.size()) return;
    const std::string_view rest = c0.substr(kPrefix.size());
    if (const size_t close = rest.find(']'); close != std::string_view::npos)
        branch = trim(rest.substr(0, close + 1));
    else if (const size_t open = rest.find('['); open != std::string_view::npos)
        branch = trim(rest.substr(0, open));
    else
        branch = trim(rest.substr(0, rest.find(',')));
}

// Rules matched by mode_from_rules against each row's particulars.
constexpr ModeRule kModes[] = {
    {ModeRule::Match::StartsWith, "UPI/", TransactionMode::Upi},
    {ModeRule::Match::UpperContains, "IMPS", TransactionMode::Ft},
    {ModeRule::Match::UpperContains, "NEFT", TransactionMode::Ft},
    {ModeRule::Match::Contains, "ATM", TransactionMode::Cash},
    {ModeRule::Match::StartsWith, "CASH", TransactionMode::Cash},
};

// The branch column is copied only while the branch is still empty, so the first wide row sets it;
// scan may later replace it with the branch-address row.
std::optional<Transaction> read_transaction(const Row& row, std::string& branch) {
    if (row.size() >= kTableWidth && branch.empty()) branch = row[kBranchCol];
    // A row with both columns filled is a credit; the opening-balance row has neither.
    const auto movement = movement_of(sheet_text::amount_or_zero(row[kDebitCol]),
                                      sheet_text::amount_or_zero(row[kCreditCol]), Precedence::CreditFirst);
    if (!movement) return std::nullopt;
    // The totals rows carry amounts but no date.
    const auto date = parse_indian_date(row[kDateCol]);
    if (!date) return std::nullopt;
    Transaction txn = dated_transaction(*movement, sheet_text::amount_or_zero(row[kBalanceCol]), *date);
    txn.mode = mode_from_rules(row[kParticularsCol], kModes);
    txn.value_date = date;
    txn.narration = row[kParticularsCol];
    // A cheque cell that is empty or "-" leaves the reference unset.
    if (!row[kChequeCol].empty() && row[kChequeCol] != "-") txn.reference = row[kChequeCol];
    return txn;
}

struct Scan {
    Header header;
    std::vector<Transaction> transactions;
};

// A row whose first cell is empty is skipped in both phases, before the table and within it.
Scan scan(const Sheet& sheet, KavloRecordCommon& record) {
    Scan out;
    Header& header = out.header;
    if (sheet.empty()) return out;
    bool in_table = false;
    for (size_t r = 0; r < sheet.height; ++r) {
        const Row row = sheet_text::row_texts(sheet, r, sheet_text::Nuls::Keep);
        const std::string& c0 = row[0];
        if (c0.empty()) continue;
        if (!in_table) {
            // The column-heading row starts the table only when it is at least kTableWidth cells
            // wide; a narrower one falls through to the label and address tests.
            if (c0 == "SRL NO" && row.size() >= kTableWidth) {
                in_table = true;
            } else if (!read_label(c0, header) && r >= kFirstAddressRow && r <= kLastAddressRow &&
                       !starts_with(c0, "Joint Holder")) {
                header.address_lines.push_back(c0);
            }
            continue;
        }
        // The legend and the branch address close the table.
        if (starts_with(c0, "BRANCH ADDRESS")) {
            // The branch named by the branch-address row replaces any branch taken from the
            // table's branch column.
            read_branch_address(c0, header.branch);
            break;
        }
        if (c0 == "Legend :") break;
        if (row.size() < kTransactionMinCells) continue;
        // append_transaction receives `record` with every transaction that reads.
        if (auto txn = read_transaction(row, header.branch))
            append_transaction(out.transactions, std::move(*txn), record);
    }
    return out;
}

Profile profile_of(const Header& header) {
    Holder holder;
    // A missing name becomes an empty string, because the holder's name is not optional.
    holder.name = header.name.value_or("");
    holder.mobile = header.mobile;
    holder.email = header.email;
    holder.pan = header.pan;
    holder.nominee = header.nominee;
    // The address lines are joined with ", " in the order in which they appeared.
    if (!header.address_lines.empty()) holder.address = join_texts(header.address_lines, ", ");
    holder.kavlo = KavloHolder{header.customer_id};
    Profile profile;
    // Only one holder is listed even when the account is joint; the joint flag changes only the
    // holders type.
    profile.holders.type = header.joint ? HoldersType::Joint : HoldersType::Single;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    // A file that does not decode as a workbook cannot be this format.
    if (!sheets.ok()) return ProbeAnswer::no();
    const std::string head = sheets->head_text(kHeadRows);
    // Any one of the header labels makes a strong answer; the "SRL NO" column heading alone is
    // only weak.
    if (contains(head, "CUSTOMER ID :-") || contains(head, "IFSC CODE :-") || contains(head, "JOINT HOLDER :-"))
        return ProbeAnswer::strong("axis-bank-labels");
    if (contains(head, "SRL NO")) return ProbeAnswer::weak("axis-bank-columns");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    const auto sheet = sheet_text::first_sheet(decoded);
    // A workbook whose first sheet cannot be read fails with the error from reading it.
    if (!sheet.ok()) return sheet.error();

    KavloDepositAccount kavlo;
    kavlo.institution_name = std::string(format_institution(Format::BaAxis));
    // Downloads are often saved with the statement's date in the name ("... 05-07-2024.xls").
    if (const auto day = dashed_date_in_file_name(request.filename)) kavlo.common.set_derived_generated_date(*day);

    Scan read = scan(**sheet, kavlo.common);
    const Header& header = read.header;
    // An empty branch is handed over as absent.
    return hand_over_unsummed({header.account_number, profile_of(header), value_or_absent(header.branch), header.ifsc,
                               header.micr, std::nullopt, header.start_date, header.end_date,
                               std::move(read.transactions), std::move(kavlo)});
}

}  // namespace kavlo::bank_accounts::axis
