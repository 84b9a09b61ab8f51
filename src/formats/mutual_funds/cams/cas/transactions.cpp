/*
 * Turns one scheme's table lines into transactions. parse_transactions splits each line into cells
 * by the heading's columns and then routes it. A line with a tax marker adds its Amount as a fee
 * to the previous transaction. A line whose Date cell starts with a statement date becomes a new
 * transaction, and any other line extends the previous narration unless it is furniture.
 * TableReader keeps a running unit balance that starts at the holding's opening balance and adds
 * each row's units. It compares that balance with the printed one and records mismatches in the
 * report's row level before resyncing to the printed figure.
 */
#include "formats/mutual_funds/cams/cas/transactions.h"

#include <cstdio>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"
#include "formats/mutual_funds/cams/cas/category.h"

namespace kavlo::mutual_funds::cas {

namespace {

// The markers are matched case-sensitively against the raw line text.
constexpr std::string_view kTaxMarkers[] = {"*** Stamp Duty ***", "*** STT ***", "*** STT Paid ***"};

bool is_tax_line(std::string_view text) {
    for (std::string_view marker : kTaxMarkers)
        if (contains(text, marker)) return true;
    return false;
}

// An unreadable date gives no value; the row is still kept, without order or execution date.
std::optional<Date> row_date(std::string_view cell) { return parse_indian_date(cell); }

// Page furniture, period lines, repeated headings and marker lines that leak into the table.
bool is_furniture(const pdf::Line& line, const Cells& cells, std::string_view description) {
    const std::string lowline = to_lower(line.text);
    // The registrars' statement markers ("CAMSCASWS-...", "KFINCASWS-...") stand in page footers.
    if (contains(lowline, "consolidated account") || contains(lowline, "(inr)") || starts_with(lowline, "page ") ||
        contains(lowline, "casws-"))
        return true;
    // A period line repeated on a later page is furniture; the cheap " to " test runs before the
    // separator is located.
    if (contains(lowline, " to ")) {
        const size_t separator = find_to_separator(line.text);
        if (separator != std::string::npos &&
            starts_with_statement_date(trim(std::string_view(line.text).substr(0, separator))))
            return true;
    }
    // A repeated heading shows up with heading text in the Transaction column, so its description
    // begins with "date".
    if (starts_with(to_lower(description), "date") && contains(lowline, "transaction") && contains(lowline, "amount"))
        return true;
    // A description that begins or ends with three asterisks is a marker, but it is furniture only
    // when it carries no Amount and no Units.
    const bool marker = code_point_count(description) > 2 &&
                        (description.starts_with("***") || description.ends_with("***"));
    return marker && trim(cells.get("Amount")).empty() && trim(cells.get("Units")).empty();
}

class TableReader {
public:
    TableReader(const MfHolding& holding, ValidationReport& report)
        : holding_(holding),
          report_(report),
          running_(holding.kavlo ? holding.kavlo->opening_balance : Decimal()) {}

    // The fee of a tax line is its Amount cell; it belongs to the transaction above it.
    void tax_line(const Cells& cells) {
        // The fee is stored as an absolute value. A zero or unreadable amount, or a tax line
        // before any transaction, is ignored. A second tax line under the same transaction
        // replaces the first fee instead of adding to it.
        const Decimal fee = read_cell_number(cells.get("Amount")).value_or(Decimal()).abs();
        if (fee.is_zero() || out_.empty() || !out_.back().kavlo) return;
        out_.back().kavlo->fees = fee;
    }

    void continuation(const pdf::Line& line, const Cells& cells) {
        const std::string_view description = trim(cells.get("Transaction"));
        if (is_furniture(line, cells, description) || description.empty()) return;
        // Every row sets a narration, so only text that comes before the first row is dropped
        // here.
        if (out_.empty() || !out_.back().narration) return;
        *out_.back().narration += ' ';
        *out_.back().narration += split_run_together_words(description);
    }

    void row(const Cells& cells) {
        std::string description = split_run_together_words(cells.get("Transaction"));
        const auto amount = read_cell_number(cells.get("Amount"));
        const auto units = read_cell_number(cells.get("Units"));
        const auto price = read_cell_number(cells.get("Price"));
        const auto balance = read_cell_number(cells.get("Balance"));
        // A dated line with neither Amount nor Units produces no transaction and leaves the
        // running balance untouched.
        if (!amount && !units) return;

        // The category decides both the transaction type and the dividend rate, from the
        // lowercased description and the units.
        const RowClass row_class = classify_row(to_lower(description), units);
        const std::optional<Date> date = row_date(cells.get("Date"));

        MfTransaction t;
        t.isin = holding_.isin;
        // The ISIN ties a transaction to its scheme; where a statement prints none, the scheme's
        // code does, so that the schemes of one folio keep their transactions apart.
        if (!holding_.isin) t.scheme_code = holding_.scheme_code;
        t.order_date = date;
        // The statement prints one date per row, so it serves as both the order date and the
        // execution date.
        t.execution_date = date;
        t.amount = amount.value_or(Decimal());
        t.closing_units = balance.value_or(Decimal());
        t.nav = price.value_or(Decimal());
        t.type = transaction_type_of(row_class.category);
        t.kavlo.emplace();
        t.kavlo->units = units.value_or(Decimal());
        t.kavlo->dividend_rate = row_class.dividend_rate;
        t.kavlo->transaction_category = row_class.category;
        t.kavlo->folio_no = holding_.folio_no;
        t.narration = std::move(description);

        // Units are added before the check, so the printed balance is compared with the balance
        // that includes this row: opening 100.000 plus units 25.500 against a printed 125.500
        // passes.
        if (units) running_ += *units;
        if (balance) check_balance(*balance, *t.narration);
        out_.push_back(std::move(t));
    }

    std::vector<MfTransaction> take() { return std::move(out_); }

private:
    void check_balance(const Decimal& printed, const std::string& narration) {
        // Differences up to 0.005 pass: a running 125.5003 against a printed 125.500 passes, while
        // a printed 125.510 fails.
        static const Decimal kTolerance = *Decimal::parse("0.005");
        RowValidation& rows = report_.row_level;
        if ((printed - running_).abs() <= kTolerance) {
            ++rows.checked_rows;
            return;
        }
        const std::string scheme = holding_.kavlo ? holding_.kavlo->scheme_name.value_or("") : "";
        const std::string warning = "WARNING: Row-by-row checksum mismatch in " + scheme + ". Computed " +
                                    running_.to_string() + ", Printed " + printed.to_string() + ". Resyncing.\n";
        std::fwrite(warning.data(), 1, warning.size(), stderr);
        // The row index recorded is the count of rows checked before this one, and the difference
        // is computed minus printed.
        rows.failed_rows.push_back({narration, rows.checked_rows, running_, printed, running_ - printed});
        ++rows.checked_rows;
        rows.passed = false;
        // Carry on from the printed figure so one bad row is reported once.
        running_ = printed;
    }

    const MfHolding& holding_;
    ValidationReport& report_;
    Decimal running_;
    std::vector<MfTransaction> out_;
};

}  // namespace

std::vector<MfTransaction> parse_transactions(const MfHolding& holding, const std::vector<pdf::Line>& lines,
                                              const std::optional<std::vector<CasColumn>>& columns,
                                              ValidationReport& report) {
    // Without a table heading no row can be read, and a tax line then has no transaction to
    // attach its fee to.
    if (!columns) return {};
    TableReader reader(holding, report);
    for (const pdf::Line& line : lines) {
        const Cells cells = assign_cells(line.chars, *columns);
        // The tax test comes first, so a tax line that also carries a date becomes a fee, never a
        // row.
        if (is_tax_line(line.text))
            reader.tax_line(cells);
        else if (starts_with_statement_date(cells.get("Date")))
            reader.row(cells);
        else
            reader.continuation(line, cells);
    }
    return reader.take();
}

}  // namespace kavlo::mutual_funds::cas
