/*
 * Turns workbook cells into the trimmed text that readers match against, and reads dates, amounts
 * and head text from sheets. Cells that carry their own text are trimmed, with NULs dropped unless
 * kept; every other kind uses its display form. read_row_texts fills a caller's vector in place so
 * a scan can reuse its strings row after row, and row_texts and cell_text wrap it for single use.
 * head_text and first_sheet reach the decoded workbook, a plain text container going through a
 * text grid.
 */
#include "formats/common/sheet_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text.h"
#include "decode/workbook/text_grid.h"

namespace kavlo::sheet_text {

namespace {

// String, ISO date-time, ISO duration and error cells carry text of their own; every other kind is
// displayed.
bool holds_text(const Cell& cell) {
    switch (cell.kind()) {
        case Cell::Kind::String:
        case Cell::Kind::DateTimeIso:
        case Cell::Kind::DurationIso:
        case Cell::Kind::Error: return true;
        default: return false;
    }
}

// cell_text into `out`, reusing its storage. Texts are cut from the cell's own string; numbers
// and booleans display without NULs or white space, so they need no cleaning.
void assign_cell_text(const Cell& cell, Nuls nuls, std::string& out) {
    if (!holds_text(cell)) {
        cell.display_into(out);
        return;
    }
    const std::string_view text = cell.text();
    // The copy that strips NULs is made only when NULs are to go and the text holds at least one.
    if (nuls == Nuls::Keep || text.find('\0') == std::string_view::npos) {
        out.assign(trim(text));
        return;
    }
    std::string without_nuls(text);
    without_nuls.erase(std::remove(without_nuls.begin(), without_nuls.end(), '\0'), without_nuls.end());
    out.assign(trim(without_nuls));
}

}  // namespace

std::string cell_text(const Cell& cell, Nuls nuls) {
    std::string text;
    assign_cell_text(cell, nuls, text);
    return text;
}

std::vector<std::string> row_texts(const Sheet& sheet, size_t row, Nuls nuls) {
    std::vector<std::string> texts;
    read_row_texts(sheet, row, texts, nuls);
    return texts;
}

void read_row_texts(const Sheet& sheet, size_t row, std::vector<std::string>& texts, Nuls nuls) {
    const std::span<const Cell> cells = sheet.row(row);
    // Resizing keeps the existing strings so their capacity is reused; strings past this row's
    // cell count are dropped.
    texts.resize(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) assign_cell_text(cells[c], nuls, texts[c]);
}

std::optional<Date> serial_date(const Cell& cell) {
    // Serials count days from 30 December 1899 (the decoder moves 1904-based ones onto it).
    constexpr date::local_days kDayZero{date::year{1899} / 12 / 30};
    constexpr double kLastSerial = 2958465;  // 31 December 9999
    if (cell.kind() != Cell::Kind::DateTime) return std::nullopt;
    double serial = 0;
    std::string text;
    cell.display_into(text);  // the shortest text that reads back as the same double
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), serial);
    // A non-number fails both comparisons and gives nothing; floor drops the time of day, so
    // serial 2.5 is day 2, 1 January 1900.
    if (error != std::errc() || !(serial >= 1 && serial <= kLastSerial)) return std::nullopt;
    return Date{date::sys_days{(kDayZero + date::days{static_cast<int>(std::floor(serial))}).time_since_epoch()}};
}

std::optional<Decimal> read_amount(std::string_view text) {
    const std::string_view trimmed = trim(text);
    // Commas are removed wherever they stand, so "1,01,589.50" reads as 101589.50; text without a
    // comma is parsed as trimmed, with no copy.
    if (trimmed.find(',') == std::string_view::npos) return Decimal::parse(trimmed);
    std::string digits(trimmed);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return Decimal::parse(digits);
}

Decimal amount_or_zero(std::string_view text) { return read_amount(text).value_or(Decimal()); }

std::optional<std::string> head_text(Decoded& decoded, size_t max_rows) {
    // A text container is parsed as a grid under the workbook limits; any failure gives nothing
    // rather than an error, so a probe simply does not match.
    if (decoded.container() == Container::Text) {
        const auto head = read_text_grid(decoded.probe_text(), decoded.limits().workbook);
        if (!head.ok()) return std::nullopt;
        return head->head_text(max_rows);
    }
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return std::nullopt;
    return sheets->head_text(max_rows);
}

Result<const Sheet*> first_sheet(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return sheets.error().to_kavlo_error();
    // A workbook that opens but holds no sheet is refused as an invalid format.
    if (sheets->sheets().empty()) return KavloError::invalid_format("No sheets found in workbook");
    return &sheets->sheets().front();
}

}  // namespace kavlo::sheet_text
