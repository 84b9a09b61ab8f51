/*
 * Reads binary Excel workbooks from a zip package. read_xlsb finds the main part through the
 * package relationships and requires a .bin name. read_workbook then walks its records for the
 * sheet list and the 1904 flag, reads the shared strings and styles its relationships name, and
 * freezes the styles before any sheet is read. Each listed sheet is then streamed record by record
 * into a GridBuilder, with the strings and styles resolving cell values. Every part goes through
 * RecordStream, which turns a zip stream into typed records.
 */
#include "decode/workbook/xlsb.h"

#include <strings.h>

#include <array>

#include "decode/workbook/byte_reader.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"
#include "decode/workbook/string_table.h"
#include "decode/workbook/text_codec.h"

namespace kavlo::workbook {

namespace {

// Only the record types these readers act on are listed; any other type is passed over.
enum RecordType : uint32_t {
    kRowHdr = 0x00,
    kCellBlank = 0x01,
    kCellRk = 0x02,
    kCellError = 0x03,
    kCellBool = 0x04,
    kCellReal = 0x05,
    kCellSt = 0x06,
    kCellIsst = 0x07,
    kFmlaString = 0x08,
    kFmlaNum = 0x09,
    kFmlaBool = 0x0A,
    kFmlaError = 0x0B,
    kShortBlank = 0x0C,  // the short cell records carry no column: they follow the previous cell
    kShortRk = 0x0D,
    kShortError = 0x0E,
    kShortBool = 0x0F,
    kShortReal = 0x10,
    kShortSt = 0x11,
    kShortIsst = 0x12,
    kSstItem = 0x13,
    kFmt = 0x2C,
    kXf = 0x2F,
    kCellRString = 0x3E,
    kWbProp = 0x99,
    kBundleSh = 0x9C,
    kBeginCellXfs = 0x269,
    kEndCellXfs = 0x26A,
};

// data points into the stream's own buffer and is valid only until the next call to next.
struct Record {
    uint32_t type = 0;
    std::span<const uint8_t> data;
};

// The records of a part as it streams in. Record type (up to two bytes) and size (up to four)
// are 7-bit varints; a record cut short by the end of its part ends the walk. A record longer
// than any a workbook writes (a cell's text is bounded) is read past with its data dropped.
class RecordStream {
public:
    RecordStream(ByteSource& source, size_t max_record) : source_(source), max_record_(max_record) {}

    // Returns false at the clean end of the part or when a record is cut short, and true with
    // `out` filled otherwise.
    Expected<bool, DecodeError> next(Record& out) {
        uint32_t type, size;
        auto read = varint(2, type);
        // The size is read only if a type was read, so a part that ends exactly between records
        // ends the walk.
        if (read && *read) read = varint(4, size);
        if (!read || !*read) return read;
        data_.clear();
        // An oversized record is still consumed so the stream stays aligned on the next record,
        // but its data stays empty, so readers find no fields in it and skip it.
        const bool kept = size <= max_record_;
        for (uint32_t left = size; left > 0;) {
            auto more = fill();
            if (!more || !*more) return more;
            // A record may span several buffer refills, so it is copied in pieces.
            const size_t here = std::min<size_t>(left, end_ - pos_);
            if (kept) data_.insert(data_.end(), buffer_.data() + pos_, buffer_.data() + pos_ + here);
            pos_ += here;
            left -= static_cast<uint32_t>(here);
        }
        out = {type, data_};
        return true;
    }

private:
    // At least one buffered byte, unless the part has ended (false).
    Expected<bool, DecodeError> fill() {
        if (pos_ < end_) return true;
        // The 64 KiB buffer is refilled only once it is fully consumed.
        auto got = source_.read(reinterpret_cast<char*>(buffer_.data()), buffer_.size());
        if (!got) return got.error();
        pos_ = 0;
        end_ = *got;
        // Zero bytes read means the part has ended.
        return end_ > 0;
    }

    Expected<bool, DecodeError> varint(int max_bytes, uint32_t& v) {
        v = 0;
        for (int i = 0; i < max_bytes; ++i) {
            auto more = fill();
            if (!more || !*more) return more;
            uint8_t b = buffer_[pos_++];
            // Seven bits per byte, lowest first. Example: bytes E9 04 give 0x69 | (4 << 7) =
            // 0x269, kBeginCellXfs.
            v |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) return true;
        }
        // After max_bytes bytes the value ends, even if the last byte's high bit is set.
        return true;
    }

    ByteSource& source_;
    size_t max_record_;
    std::array<uint8_t, 1 << 16> buffer_{};
    size_t pos_ = 0, end_ = 0;
    std::vector<uint8_t> data_;
};

// A length-prefixed UTF-16 string; a length past the record fails.
bool wide_string(ByteReader& in, std::string& out) {
    uint32_t count;
    std::span<const uint8_t> chars;
    // Comparing count with remaining()/2 before multiplying keeps a huge count from overflowing or
    // reading past the record.
    if (!in.u32(count) || count > in.remaining() / 2 || !in.bytes(size_t{count} * 2, chars)) return false;
    // Appends to `out` rather than replacing it.
    append_utf16le(out, chars);
    return true;
}

struct SheetRef {
    std::string name;
    std::string part;
};

struct Book {
    // The string table keeps a pointer to the limits, so they must outlive the book.
    explicit Book(const WorkbookLimits& limits) : strings(limits) {}
    std::vector<SheetRef> sheets;
    StringTable strings;
    DateStyles styles;
};

// The longest record kept: a cell whose text reaches the bound on one cell's text, in UTF-16.
size_t max_record(const WorkbookLimits& limits) { return 2 * limits.cell_text_bytes + 64; }

// Hands every record of a part to `visit`, which may fail to end the walk. False when the part
// is missing or cannot be inflated; a bound crossed fails.
template <typename Visit>
Expected<bool, DecodeError> walk_records(ZipArchive& zip, const std::string& part, const WorkbookLimits& limits,
                                         Visit visit) {
    // A part too large fails the open; a missing or unstreamable part gives false.
    auto source = zip.stream(part);
    if (!source) {
        if (source.error() == ZipArchive::Fault::TooLarge) return part_failure(source.error(), part);
        return false;
    }
    RecordStream records(**source, max_record(limits));
    Record r;
    for (;;) {
        auto more = records.next(r);
        // Only recognised errors propagate; any other stream error makes the part read as
        // unreadable (false).
        if (!more) return more.error().recognised() ? more : Expected<bool, DecodeError>(false);
        if (!*more) return true;
        auto visited = visit(r);
        // A failed visit, such as a bound crossed by a put, ends the walk with that error.
        if (!visited) return visited;
    }
}

Expected<bool, DecodeError> read_strings(ZipArchive& zip, const std::string& part, Book& book,
                                         const WorkbookLimits& limits) {
    auto walked = walk_records(zip, part, limits, [&](const Record& r) -> Expected<bool, DecodeError> {
        if (r.type != kSstItem) return true;
        ByteReader in(r.data);
        std::string s;
        uint8_t flags;
        // An item that fails to parse still adds an empty string, so later items keep their
        // indices.
        if (in.u8(flags)) wide_string(in, s);
        return book.strings.add(s);
    });
    // A part that cannot be read gives no strings, as if it were absent.
    if (walked && !*walked) book.strings = StringTable(limits);
    return walked;
}

Expected<bool, DecodeError> read_styles(ZipArchive& zip, const std::string& part, Book& book,
                                        const WorkbookLimits& limits) {
    bool in_cell_xfs = false;
    return walk_records(zip, part, limits, [&](const Record& r) -> Expected<bool, DecodeError> {
        ByteReader in(r.data);
        uint16_t a, b;
        // Only XF records between BeginCellXfs and EndCellXfs are added; those outside that range
        // are skipped.
        if (r.type == kBeginCellXfs) {
            in_cell_xfs = true;
        } else if (r.type == kEndCellXfs) {
            in_cell_xfs = false;
        } else if (r.type == kFmt && in.u16(a)) {
            std::string code;
            if (wide_string(in, code)) book.styles.add_format(a, code);
        } else if (r.type == kXf && in_cell_xfs && in.u16(a) && in.u16(b)) {
            book.styles.add_xf(b);
        }
        // Style records never fail the walk themselves; only the stream can.
        return true;
    });
}

Expected<bool, DecodeError> read_workbook(ZipArchive& zip, const std::string& part, Book& book,
                                          const WorkbookLimits& limits) {
    auto rels = read_relationships(zip, part, limits);
    if (!rels) return rels.error();
    bool any = false;
    auto walked = walk_records(zip, part, limits, [&](const Record& r) -> Expected<bool, DecodeError> {
        ByteReader in(r.data);
        uint32_t flags, state, tab;
        if (r.type == kWbProp && in.u32(flags)) {
            // Bit 0 of the workbook properties selects the 1904 date system.
            book.styles.set_1904(flags & 1);
        } else if (r.type == kBundleSh && in.u32(state) && in.u32(tab)) {
            // A sheet record counts toward recognising the part even if its strings then fail to
            // parse.
            any = true;
            std::string id, name;
            // The relationship id and the sheet name follow the state and tab fields; a record
            // that cannot supply both is skipped.
            if (!wide_string(in, id) || !wide_string(in, name)) return true;
            auto rel = rels->find(id);
            // Only sheets whose relationship is a worksheet are listed, in record order; an id
            // with no relationship is dropped.
            if (rel != rels->end() && rel->second.is("worksheet")) book.sheets.push_back({name, rel->second.target});
        }
        return true;
    });
    if (!walked) return walked;
    // A .bin main part with no sheet records is not taken as a binary workbook, so the other zip
    // readers may try.
    if (!any) return DecodeError::not_recognised();
    // Strings and styles are read after the sheet list, in the map's order. A missing or
    // unreadable part leaves them empty, and only an error fails the open.
    for (auto& [id, rel] : *rels) {
        Expected<bool, DecodeError> read = true;
        if (rel.is("sharedStrings")) {
            read = read_strings(zip, rel.target, book, limits);
        } else if (rel.is("styles")) {
            read = read_styles(zip, rel.target, book, limits);
        }
        if (!read) return read;
    }
    // Freezing comes after the styles are read and before any sheet formats numbers through them.
    book.styles.freeze();
    return true;
}

Cell bool_or_error(uint8_t value, bool is_error) {
    if (!is_error) return Cell::boolean(value != 0);
    auto text = error_text(value);
    // An error code that error_text does not know gives an empty cell rather than an error cell.
    return text.empty() ? Cell() : Cell::error(text);
}

// The value of a cell record after its column and style; empty for anything else.
Cell cell_value(const Book& book, const Record& r, ByteReader& in, uint32_t style) {
    uint8_t b = 0;
    uint32_t u = 0;
    double d = 0;
    std::string s;
    switch (r.type) {
        case kCellRk:
        // RK values decode through rk_value, and numbers pass through styles.number with the
        // cell's style, which decides the resulting cell.
        case kShortRk: return in.u32(u) ? book.styles.number(rk_value(u), style) : Cell();
        case kCellReal:
        case kShortReal:
        case kFmlaNum: return in.f64(d) ? book.styles.number(d, style) : Cell();
        case kCellBool:
        case kShortBool:
        case kFmlaBool: return in.u8(b) ? Cell::boolean(b != 0) : Cell();
        case kCellError:
        case kShortError:
        case kFmlaError: return in.u8(b) ? bool_or_error(b, true) : Cell();
        case kCellIsst:
        // A shared string index past the table gives an empty cell.
        case kShortIsst: return in.u32(u) && u < book.strings.size() ? Cell::string(book.strings.at(u)) : Cell();
        case kCellSt:
        case kShortSt:
        case kFmlaString: return wide_string(in, s) ? Cell::string(std::move(s)) : Cell();
        // Rich strings carry one byte before the text, which is skipped here.
        case kCellRString: return in.u8(b) && wide_string(in, s) ? Cell::string(std::move(s)) : Cell();
        // Blank cells and any other record give an empty cell.
        default: return {};
    }
}

Expected<std::optional<Sheet>, DecodeError> read_sheet(ZipArchive& zip, const Book& book, const SheetRef& ref,
                                                       Budget& budget) {
    GridBuilder grid(budget);
    uint32_t row = 0;
    uint64_t next_col = 0;
    auto walked = walk_records(zip, ref.part, budget.limits, [&](const Record& r) -> Expected<bool, DecodeError> {
        ByteReader in(r.data);
        if (r.type == kRowHdr) {
            // Cells before the first row header land in row 0; each header restarts the run of
            // short records at column 0.
            in.u32(row);
            next_col = 0;
            return true;
        }
        bool is_cell = (r.type >= kCellBlank && r.type <= kFmlaError) || r.type == kCellRString;
        bool is_short = r.type >= kShortBlank && r.type <= kShortIsst;
        if (!is_cell && !is_short) return true;
        // When the previous cell sat at column UINT32_MAX, next_col is 2^32 and a short record has
        // no column to take, so it is dropped.
        if (is_short && next_col > UINT32_MAX) return true;
        uint32_t col = static_cast<uint32_t>(next_col), style;
        // A record too short for its column or style is skipped without moving next_col.
        if ((is_cell && !in.u32(col)) || !in.u32(style)) return true;
        next_col = uint64_t{col} + 1;
        // Only the low 24 bits of the style field are used; 0x01000005 gives style 5.
        return grid.put(row, col, cell_value(book, r, in, style & 0xFFFFFF));
    });
    if (!walked) return walked.error();
    // A sheet part that is missing or unreadable leaves the sheet out rather than failing the
    // open.
    if (!*walked) return std::optional<Sheet>();
    auto sheet = grid.finish(ref.name);
    if (!sheet) return sheet.error();
    return std::optional<Sheet>(std::move(*sheet));
}

bool is_bin_part(std::string_view part) {
    // Case-insensitive, so "xl/Workbook.BIN" passes, while "xl/workbook.xml" does not and the open
    // is left to another reader.
    return part.size() >= 4 && strncasecmp(part.data() + part.size() - 4, ".bin", 4) == 0;
}

}  // namespace

ReadResult read_xlsb(ZipArchive& zip, Budget& budget) {
    // Without package relationships, "xl/workbook.bin" is assumed.
    auto part = main_part(zip, "xl/workbook.bin", budget.limits);
    if (!part) return part.error();
    if (!is_bin_part(*part)) return DecodeError::not_recognised();
    Book book(budget.limits);
    auto opened = read_workbook(zip, *part, book, budget.limits);
    if (!opened) return opened.error();
    // read_listed_sheets reads each distinct sheet part once, in workbook order.
    return read_listed_sheets(zip, book, budget, read_sheet);
}

}  // namespace kavlo::workbook
