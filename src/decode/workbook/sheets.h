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

// A cell in 16 bytes: a workbook of millions of cells is laid out densely, so the cell itself is
// kept small. Text of up to 8 bytes sits inside the cell; longer text is held on the heap.
class Cell {
public:
    enum class Kind : uint8_t { Empty, Int, Float, String, Bool, DateTime, DateTimeIso, DurationIso, Error };

    Cell() = default;
    Cell(const Cell& other);
    Cell(Cell&& other) noexcept;
    Cell& operator=(const Cell& other);
    Cell& operator=(Cell&& other) noexcept;
    ~Cell();

    static Cell integer(int64_t v);
    static Cell number(double v);
    static Cell string(std::string_view v);
    static Cell boolean(bool v);
    static Cell date_time(double serial);
    static Cell iso_date_time(std::string_view v);
    static Cell iso_duration(std::string_view v);
    static Cell error(std::string_view code);  // "#DIV/0!", "#N/A", ...

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::Empty; }
    // String, DateTimeIso, DurationIso, Error; empty for the others.
    std::string_view text() const { return {size_ <= kInline ? inline_ : heap_, size_}; }
    // Bytes of text held outside the cell.
    size_t heap_bytes() const { return on_heap() ? size_ : 0; }
    // The same cell with its text cut to at most `bytes`, at a character boundary.
    Cell cut(size_t bytes) const;

    // The display text: the shortest round-trip decimal for numbers (never exponent form,
    // no fraction when integral), "true"/"false", the text itself otherwise.
    std::string display() const;
    // The same, into `out`, reusing its storage.
    void display_into(std::string& out) const;

private:
    static constexpr uint32_t kInline = 8;
    static Cell with_text(Kind kind, std::string_view text);
    bool on_heap() const { return size_ > kInline; }
    void release();

    Kind kind_ = Kind::Empty;
    uint32_t size_ = 0;  // bytes of text
    union {
        int64_t int_ = 0;  // Int and Bool
        double float_;     // Float and DateTime
        char inline_[kInline];
        char* heap_;
    };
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
    // Upper-cased text of the first sheet's first max_rows rows: one line per non-empty cell,
    // no more than `head_text_bytes` of cell text in all. Every workbook probe asks for it, so
    // each row count's text is made once and kept.
    const std::string& head_text(size_t max_rows) const;

    explicit Sheets(std::vector<Sheet> sheets, size_t head_text_bytes = WorkbookLimits{}.head_text_bytes)
        : sheets_(std::move(sheets)), head_text_bytes_(head_text_bytes) {}

private:
    std::string make_head_text(size_t max_rows) const;

    std::vector<Sheet> sheets_;
    size_t head_text_bytes_;
    // The text for each row count asked for so far (probes ask for two or three counts); a
    // map, so that texts handed out stay where they are when another count is added.
    mutable std::map<size_t, std::string> head_texts_;
};

}  // namespace kavlo
