// What a cell's number format says about the number: a date or time, or a plain number.
// Shared by the readers of legacy Excel, xlsx and xlsb, which all store dates as serials.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "decode/workbook/sheets.h"

namespace kavlo::workbook {

// Days between the 1904 and the 1900 epochs. Serials of a 1904 workbook are shifted by this
// so that every consumer sees serials in the 1900 system, whatever the workbook said.
inline constexpr double kEpoch1904Offset = 1462.0;

// An RK number (legacy and binary Excel): a 30-bit integer or the top 30 bits of a double,
// either optionally divided by 100.
double rk_value(uint32_t rk);

bool is_date_format_id(uint32_t id);
bool is_date_format_code(std::string_view code);

// The style table of one workbook: for each cell format (XF) index, whether it shows a date.
class DateStyles {
public:
    // Custom format codes by id; built-in ids need no entry.
    void add_format(uint32_t id, std::string_view code) { date_codes_[id] = is_date_format_code(code); }
    // Appends the next cell format, which uses the number format `format_id`.
    void add_xf(uint32_t format_id) { xf_formats_.push_back(format_id); }
    void set_1904(bool on) { epoch_1904_ = on; }
    // Settles which cell formats show dates, once all formats and cell formats are known.
    void freeze();

    // A number stored with cell format `xf`: a date-time cell when the format shows a date.
    Cell number(double value, uint32_t xf) const;

private:
    std::unordered_map<uint32_t, bool> date_codes_;
    std::vector<uint32_t> xf_formats_;
    std::vector<bool> xf_is_date_;
    bool epoch_1904_ = false;
};

// The display text of a spreadsheet error value, by its BIFF code; empty when unknown.
std::string_view error_text(uint8_t code);
// A stored error text normalised to one of the known values; empty when unknown.
std::string_view normalise_error_text(std::string_view text);

}  // namespace kavlo::workbook
