/*
 * Turns spreadsheet cells into trimmed text and reads amounts from that text. It also picks a
 * decoded workbook's first sheet, passing on the decoder's error or reporting a workbook without
 * sheets.
 */
#include "sheet_text.h"

#include <algorithm>

#include "text.h"

namespace kavlo::sheet_text {

std::string cell_text(const Cell& cell, Nuls nuls) {
    std::string display = cell.display();
    // NULs are removed before trimming, so a cell padded with NULs and spaces trims fully.
    if (nuls == Nuls::Remove) display.erase(std::remove(display.begin(), display.end(), '\0'), display.end());
    return std::string(trim(display));
}

std::vector<std::string> row_texts(const Sheet& sheet, size_t row, Nuls nuls) {
    std::vector<std::string> texts;
    texts.reserve(sheet.width);
    for (const Cell& cell : sheet.row(row)) texts.push_back(cell_text(cell, nuls));
    return texts;
}

std::optional<Decimal> read_amount(std::string_view text) {
    std::string digits(trim(text));
    // Commas are dropped before parsing, so "1,23,456.50" reads as 123456.50; text that
    // Decimal::parse rejects gives nullopt.
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return Decimal::parse(digits);
}

// Unreadable text and "0" both give zero here, so callers that must tell them apart use
// read_amount.
Decimal amount_or_zero(std::string_view text) { return read_amount(text).value_or(Decimal()); }

Result<const Sheet*> first_sheet(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return KavloError::from(sheets.error());
    if (sheets->sheets().empty()) return KavloError::invalid_format("No sheets found in workbook");
    return &sheets->sheets().front();
}

}  // namespace kavlo::sheet_text
