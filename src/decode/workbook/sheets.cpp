/*
 * Opens a workbook from raw bytes by trying the legacy Excel reader, then the zip-based readers.
 * It keeps the first result that either succeeds or fails on a format the reader recognised as its
 * own; only bytes no reader recognises become "cannot detect". The opened Sheets builds head text
 * on demand from the first sheet and caches one string per row count asked for.
 */
#include "decode/workbook/sheets.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/utf8.h"
#include "decode/workbook/biff.h"
#include "decode/workbook/ods.h"
#include "decode/workbook/xlsb.h"
#include "decode/workbook/xlsx.h"
#include "decode/workbook/zip_archive.h"

namespace kavlo {

namespace {

using workbook::Budget;
using workbook::ReadResult;

Expected<Sheets, DecodeError> undetected() {
    return DecodeError::open("Failed to open workbook: Cannot detect file format");
}

// The zip-based kinds share one opened archive and are tried in order.
ReadResult read_zip(std::span<const uint8_t> bytes, Budget& budget) {
    auto zip = workbook::ZipArchive::open(bytes, budget.limits);
    // Bytes that are not a zip archive are unrecognised here, which lets open report the format as
    // undetected.
    if (!zip) return DecodeError::not_recognised();
    for (auto reader : {workbook::read_xlsx, workbook::read_xlsb, workbook::read_ods}) {
        auto result = reader(*zip, budget);
        // A recognised failure, such as a bound crossed, stops the search, so a later reader never
        // reinterprets an archive that an earlier one claimed.
        if (result || result.error().recognised()) return result;
    }
    return DecodeError::not_recognised();
}

// Deletes NULs and trims white space (the Unicode White_Space property) at both ends.
icu::UnicodeString cleaned(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(text);
    // Every NUL is deleted, not only those at the ends.
    s.findAndReplace(icu::UnicodeString(static_cast<UChar>(0)), icu::UnicodeString());
    int32_t start = 0, end = s.length();
    while (start < end && u_isUWhiteSpace(s.char32At(start))) start = s.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(s.char32At(s.moveIndex32(end, -1)))) end = s.moveIndex32(end, -1);
    return icu::UnicodeString(s, start, end - start);
}

}  // namespace

Expected<Sheets, DecodeError> Sheets::open(std::span<const uint8_t> bytes, const WorkbookLimits& limits) {
    Budget xls_budget{limits};
    auto result = workbook::read_xls(bytes, xls_budget);
    if (!result && !result.error().recognised()) {
        // A fresh budget, so whatever the BIFF attempt spent is not charged to the zip readers.
        Budget zip_budget{limits};
        result = read_zip(bytes, zip_budget);
    }
    if (result) return Sheets(std::move(*result), limits.head_text_bytes);
    if (result.error().recognised()) return result.error();
    return undetected();
}

const std::string& Sheets::head_text(size_t max_rows) const {
    auto found = head_texts_.find(max_rows);
    // Emplacing into a std::map never moves existing nodes, so references returned earlier stay
    // valid.
    if (found == head_texts_.end()) found = head_texts_.emplace(max_rows, make_head_text(max_rows)).first;
    return found->second;
}

std::string Sheets::make_head_text(size_t max_rows) const {
    if (sheets_.empty()) return {};
    const Sheet& first = sheets_.front();
    icu::UnicodeString text;
    size_t taken = 0;
    std::string display;
    for (size_t r = 0; r < std::min(max_rows, first.height) && taken < head_text_bytes_; ++r) {
        for (const Cell& cell : first.row(r)) {
            if (taken >= head_text_bytes_) break;
            cell.display_into(display);
            // Each cell is cut at a character boundary to the bytes still left, and the count
            // includes bytes that cleaning later trims. Example: with 10 bytes, cells " abc " and
            // "defghij" take 5 and 5 bytes, giving "ABC\nDEFGH\n".
            const std::string_view kept = utf8::cut(display, head_text_bytes_ - taken);
            taken += kept.size();
            auto piece = cleaned(kept);
            if (piece.isEmpty()) continue;
            text.append(piece);
            text.append(static_cast<UChar>(u'\n'));
        }
    }
    // The root locale keeps the case mapping independent of the process locale.
    text.toUpper(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace kavlo
