// Workbooks opened from memory: legacy Excel (BIFF in a compound document), Office Open XML,
// binary Excel and OpenDocument spreadsheets, each worksheet as a dense grid of typed cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "decode/decode_error.h"

namespace kavlo {

class Cell {
public:
    enum class Kind : uint8_t { Empty, Int, Float, String, Bool, DateTime, DateTimeIso, DurationIso, Error };

    Cell() = default;
    static Cell integer(int64_t v);
    static Cell number(double v);
    static Cell string(std::string v);
    static Cell boolean(bool v);
    static Cell date_time(double serial);
    static Cell iso_date_time(std::string v);
    static Cell iso_duration(std::string v);
    static Cell error(std::string code);  // "#DIV/0!", "#N/A", ...

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::Empty; }
    const std::string& text() const { return text_; }  // String, DateTimeIso, DurationIso, Error

    // The display text: the shortest round-trip decimal for numbers (never exponent form,
    // no fraction when integral), "true"/"false", the text itself otherwise.
    std::string display() const;
    // The same, into `out`, reusing its storage.
    void display_into(std::string& out) const;

private:
    Kind kind_ = Kind::Empty;
    union {
        int64_t int_ = 0;  // Int and Bool
        double float_;     // Float and DateTime
    };
    std::string text_;
};

// The shortest decimal text that reads back as the same double, never in exponent form.
std::string format_float(double v);
void format_float_into(double v, std::string& out);

struct Sheet {
    std::string name;
    uint32_t first_row = 0, first_col = 0;  // top-left of the used range within the sheet
    size_t height = 0, width = 0;           // 0 x 0 for an empty sheet
    std::vector<Cell> cells;                // row-major, height * width

    bool empty() const { return height == 0 || width == 0; }
    std::span<const Cell> row(size_t r) const { return {cells.data() + r * width, width}; }
    const Cell& at(size_t r, size_t c) const { return cells[r * width + c]; }
};

class Sheets {
public:
    // Tries the readers in order (legacy Excel, xlsx, xlsb, ods) on the bytes alone.
    static Expected<Sheets, DecodeError> open(std::span<const uint8_t> bytes, const WorkbookLimits& limits = {});

    const std::vector<Sheet>& sheets() const { return sheets_; }
    // Upper-cased text of the first sheet's first max_rows rows: one line per non-empty cell.
    // Every workbook probe asks for it, so each row count's text is made once and kept.
    const std::string& head_text(size_t max_rows) const;

    explicit Sheets(std::vector<Sheet> sheets) : sheets_(std::move(sheets)) {}

private:
    std::string make_head_text(size_t max_rows) const;

    std::vector<Sheet> sheets_;
    // The text for each row count asked for so far (probes ask for two or three counts); a
    // map, so that texts handed out stay where they are when another count is added.
    mutable std::map<size_t, std::string> head_texts_;
};

}  // namespace kavlo
