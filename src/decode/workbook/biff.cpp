/*
 * Reads a legacy workbook. It opens the compound file and takes its "Workbook" stream, or a "Book"
 * stream when that is absent. The globals substream at its start is read into a Globals holding
 * the date mode, code page, formats, XFs, shared strings and sheet list; Globals is frozen after
 * that and only read from then on. Each listed sheet offset leads a SheetReader to a worksheet
 * substream, whose cell records become Cells placed through a GridBuilder. An error from the
 * string table or the grid ends the whole read. A formula's text result arrives in a later STRING
 * record, so it is matched up through pending state.
 */
#include "decode/workbook/biff.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "decode/workbook/biff_records.h"
#include "decode/workbook/byte_reader.h"
#include "decode/workbook/cfb.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/string_table.h"
#include "decode/workbook/text_codec.h"

namespace kavlo::workbook {

namespace {

using biff::Record;
using biff::RecordWalker;
using biff::SegmentReader;

// The record type ids this reader acts on; every other record type is passed over.
enum RecordType : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kDimensions = 0x0200,
    kArray = 0x0221,
    kTable = 0x0236,
    kRk = 0x027E,
    kSharedFormula = 0x04BC,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// BOF versions other than these two make a substream unreadable; kGlobals and kWorksheet are the
// BOF substream types that are compared against.
constexpr uint16_t kBiff8 = 0x0600, kBiff5 = 0x0500;
constexpr uint16_t kGlobals = 0x0005, kWorksheet = 0x0010;

// A sheet named in BOUNDSHEET, with the absolute offset in the workbook stream where its BOF
// should be.
struct SheetRef {
    std::string name;
    uint32_t offset = 0;
};

// biff8 is set from the globals BOF, and code_page holds 1252 until a CODEPAGE record replaces it.
// Everything here must be complete before any sheet is read.
struct Globals {
    explicit Globals(const WorkbookLimits& limits) : sst(limits) {}
    bool biff8 = true;
    uint16_t code_page = 1252;
    DateStyles styles;
    StringTable sst;
    std::vector<SheetRef> sheets;
};

// Gives nullopt for a record that is not a BOF, for a BOF shorter than 4 bytes and for an
// unaccepted version, so every one of those fails a comparison against kGlobals or kWorksheet.
std::optional<uint16_t> bof_kind(const Record& r) {
    if (r.type != kBof || r.data.size() < 4) return std::nullopt;
    uint16_t version = le16(r.data.data());
    if (version != kBiff8 && version != kBiff5) return std::nullopt;
    return le16(r.data.data() + 2);
}

// A string as BIFF5 stores it: a length of `length_bytes` bytes, then code-page bytes.
std::string biff5_string(std::span<const uint8_t> data, size_t length_bytes, uint16_t code_page) {
    // A length past the data is clamped, not refused: with length_bytes 1 and data {3,'a','b'}, n
    // is 3 but only 2 bytes remain, and the result decodes those 2.
    if (data.size() < length_bytes) return {};
    size_t n = length_bytes == 1 ? data[0] : le16(data.data());
    data = data.subspan(length_bytes);
    return decode_code_page(data.first(std::min(n, data.size())), code_page);
}

std::string text_of(const Globals& g, std::span<const uint8_t> data, bool short_length) {
    if (!g.biff8) return biff5_string(data, short_length ? 1 : 2, g.code_page);
    std::string out;
    // The string is read from this record's data alone, as a single segment, so characters that
    // would go on into a CONTINUE record end up cut.
    SegmentReader({data}).unicode_string(short_length, out);
    return out;
}

// Only the unique strings are read, across the SST record and its CONTINUE records, and they are
// added in order so that a LABELSST index finds its string. A header too short to read leaves the
// table empty without an error. A huge unique count cannot run past the data, because the first
// incomplete string is still added and then ends the loop. A failure from sst.add ends the decode.
Expected<bool, DecodeError> read_sst(Globals& g, const Record& r, RecordWalker& walker) {
    std::vector<std::span<const uint8_t>> segments{r.data};
    walker.take_continues(segments);
    SegmentReader reader(std::move(segments));
    uint32_t all, unique;
    if (!reader.u32(all) || !reader.u32(unique)) return true;
    std::string s;
    for (uint32_t i = 0; i < unique; ++i) {
        s.clear();
        bool complete = reader.unicode_string(false, s);
        auto added = g.sst.add(s);
        if (!added) return added;
        if (!complete) break;
    }
    return true;
}

// A record too short for its fields is passed over silently.
Expected<bool, DecodeError> read_global_record(Globals& g, const Record& r, RecordWalker& walker) {
    ByteReader in(r.data);
    switch (r.type) {
        case kDateMode: {
            uint16_t mode;
            // Only the value 1 selects the 1904 date system; any other value clears it.
            if (in.u16(mode)) g.styles.set_1904(mode == 1);
            break;
        }
        case kCodePage: {
            uint16_t cp;
            if (in.u16(cp)) g.code_page = cp;
            break;
        }
        case kFormat: {
            uint16_t id;
            if (!in.u16(id)) break;
            auto rest = r.data.subspan(2);
            // In BIFF8 the format text has a 16-bit length and flags; in BIFF5 it has an 8-bit
            // length followed by code-page bytes.
            g.styles.add_format(id, g.biff8 ? text_of(g, rest, false) : biff5_string(rest, 1, g.code_page));
            break;
        }
        case kXf: {
            uint16_t font, format;
            if (in.u16(font) && in.u16(format)) g.styles.add_xf(format);
            break;
        }
        case kBoundSheet: {
            uint32_t offset;
            uint8_t state, type;
            // Only entries whose type byte is 0 are listed. The name follows the offset, state and
            // type, at byte 6.
            if (!in.u32(offset) || !in.u8(state) || !in.u8(type) || type != 0) break;
            g.sheets.push_back({text_of(g, r.data.subspan(6), true), offset});
            break;
        }
        // SST returns straight away, because it has already consumed the CONTINUE records that
        // follow it from the walker.
        case kSst: return read_sst(g, r, walker);
        default: break;
    }
    return true;
}

// The globals substream: not this reader's when it is encrypted or lacks its BOF.
Expected<Globals, DecodeError> read_globals(std::span<const uint8_t> stream, const WorkbookLimits& limits) {
    RecordWalker walker(stream, 0);
    Record r;
    if (!walker.next(r) || bof_kind(r) != kGlobals) return DecodeError::not_recognised();
    Globals g(limits);
    // Reading these bytes is within bounds, because bof_kind has already required at least 4 bytes
    // of data.
    g.biff8 = le16(r.data.data()) == kBiff8;
    // The loop stops at EOF or at the first record that runs past the stream; a missing EOF is not
    // an error.
    while (walker.next(r) && r.type != kEof) {
        if (r.type == kFilePass) return DecodeError::not_recognised();
        auto read = read_global_record(g, r, walker);
        if (!read) return read.error();
    }
    // Frozen only after every FORMAT and XF record has been seen, and before any sheet asks for a
    // style.
    g.styles.freeze();
    return g;
}

class SheetReader {
public:
    SheetReader(const Globals& g, GridBuilder& grid) : g_(g), grid_(grid) {}

    // Returns false, not an error, when the offset holds no worksheet BOF, so the caller skips
    // that sheet. It returns true once the substream closes or the stream runs out.
    Expected<bool, DecodeError> read(std::span<const uint8_t> stream, uint32_t offset) {
        RecordWalker walker(stream, offset);
        Record r;
        if (!walker.next(r) || bof_kind(r) != kWorksheet) return false;
        // Embedded charts nest their own BOF..EOF inside the sheet; only depth 1 is ours.
        int depth = 1;
        // For example, the worksheet BOF gives depth 1, a chart BOF raises it to 2 so the chart's
        // records are ignored, the chart's EOF brings it back to 1, and the sheet's EOF at 0 ends
        // the walk.
        while (depth > 0 && walker.next(r)) {
            if (r.type == kBof) {
                ++depth;
            } else if (r.type == kEof) {
                --depth;
            } else if (depth == 1) {
                auto placed = cell_record(r, walker);
                if (!placed) return placed.error();
            }
        }
        return true;
    }

private:
    Expected<bool, DecodeError> put(uint16_t row, uint16_t col, Cell cell) {
        return grid_.put(row, col, std::move(cell));
    }

    // Every record type except those four clears the pending formula, so a STRING record fills
    // only the cell of the formula just before it. Cell records share a row, column and XF prefix,
    // and a record shorter than its fixed size places nothing.
    Expected<bool, DecodeError> cell_record(const Record& r, RecordWalker& walker) {
        // A text result waits for its STRING record, which may come after the formula's
        // shared, array or table record.
        bool keeps_pending = r.type == kString || r.type == kSharedFormula || r.type == kArray || r.type == kTable;
        if (!keeps_pending) pending_string_.reset();
        // DIMENSIONS is handled before the 6-byte check, because it does not share the cell
        // prefix.
        if (r.type == kDimensions) return dimensions(r);
        if (r.data.size() < 6) return true;
        const uint8_t* d = r.data.data();
        uint16_t row = le16(d), col = le16(d + 2), xf = le16(d + 4);
        switch (r.type) {
            case kNumber:
                if (r.data.size() >= 14) return put(row, col, g_.styles.number(le_double(d + 6), xf));
                break;
            case kRk:
                if (r.data.size() >= 10) return put(row, col, g_.styles.number(rk_value(le32(d + 6)), xf));
                break;
            case kMulRk: return mul_rk(r);
            case kLabelSst:
                if (r.data.size() >= 10) {
                    uint32_t i = le32(d + 6);
                    // An index past the table, for example into a table cut short by its limits,
                    // leaves the cell unset.
                    if (i < g_.sst.size()) return put(row, col, Cell::string(g_.sst.at(i)));
                }
                break;
            case kLabel:
            // Any bytes after the string, such as formatting runs, are never read.
            case kRString: return put(row, col, Cell::string(text_of(g_, r.data.subspan(6), false)));
            case kBoolErr:
                if (r.data.size() >= 8) return put(row, col, bool_or_error(d[6], d[7] != 0));
                break;
            case kFormula: return formula(r, row, col, xf);
            case kString: return formula_string(r, walker);
            default: break;
        }
        return true;
    }

    // The used range the sheet declares (BIFF8: rows as 32-bit, BIFF5: 16-bit, last ones
    // exclusive), only as a hint for the store: the cells themselves decide the range.
    Expected<bool, DecodeError> dimensions(const Record& r) {
        const uint8_t* d = r.data.data();
        uint64_t rows = 0, columns = 0;
        if (g_.biff8 && r.data.size() >= 12) {
            // The subtraction is clamped so that a last value below the first gives 0 instead of
            // wrapping; first row 2 and last row 10 give 8 rows. The product of at most 32-bit and
            // 16-bit counts fits in 64 bits.
            rows = le32(d + 4) - std::min(le32(d + 4), le32(d));
            columns = le16(d + 10) - std::min(le16(d + 10), le16(d + 8));
        } else if (r.data.size() >= 8) {
            rows = le16(d + 2) - std::min(le16(d + 2), le16(d));
            columns = le16(d + 6) - std::min(le16(d + 6), le16(d + 4));
        }
        grid_.expect(rows * columns);
        return true;
    }

    Expected<bool, DecodeError> mul_rk(const Record& r) {
        const uint8_t* d = r.data.data();
        uint16_t row = le16(d), col = le16(d + 2);
        // The items are 6 bytes each, an XF followed by an RK value, and they sit between the
        // 4-byte row/column prefix and a trailing 2-byte last column. A record of 18 bytes
        // therefore holds 2 items, and the 6-byte minimum is already checked by the caller.
        size_t count = (r.data.size() - 6) / 6;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* item = d + 4 + 6 * i;
            auto placed = put(row, static_cast<uint16_t>(col + i), g_.styles.number(rk_value(le32(item + 2)), le16(item)));
            if (!placed) return placed;
        }
        return true;
    }

    static Cell bool_or_error(uint8_t value, bool is_error) {
        if (!is_error) return Cell::boolean(value != 0);
        auto text = error_text(value);
        // An error code that error_text does not know gives an empty cell rather than an error
        // cell.
        return text.empty() ? Cell() : Cell::error(text);
    }

    // A formula's cached result: a number, or a typed value marked by FFFF in its top bytes;
    // a text result follows in the next STRING record.
    Expected<bool, DecodeError> formula(const Record& r, uint16_t row, uint16_t col, uint16_t xf) {
        if (r.data.size() < 14) return true;
        const uint8_t* v = r.data.data() + 6;
        // An ordinary double with FFFF in its top 16 bits would be a NaN, so a real number result
        // never looks like a typed marker.
        if (le16(v + 6) != 0xFFFF) return put(row, col, g_.styles.number(le_double(v), xf));
        switch (v[0]) {
            // The cell is placed only when the STRING record arrives; the cell stays empty if some
            // other record comes first.
            case 0: pending_string_ = {row, col}; return true;
            case 1: return put(row, col, Cell::boolean(v[2] != 0));
            case 2: return put(row, col, bool_or_error(v[2], true));
            default: return true;  // an empty text result
        }
    }

    Expected<bool, DecodeError> formula_string(const Record& r, RecordWalker& walker) {
        std::vector<std::span<const uint8_t>> segments{r.data};
        walker.take_continues(segments);
        // The continuations are consumed even when no formula is waiting, so they are never taken
        // for cell records.
        if (!pending_string_) return true;
        auto [row, col] = *pending_string_;
        pending_string_.reset();
        std::string text;
        if (g_.biff8) {
            SegmentReader(std::move(segments)).unicode_string(false, text);
        } else {
            // BIFF5 text is read from the record's own data only, and its continuations are
            // dropped.
            text = biff5_string(r.data, 2, g_.code_page);
        }
        return put(row, col, Cell::string(std::move(text)));
    }

    const Globals& g_;
    GridBuilder& grid_;
    // The row and column of the last formula with a text result whose STRING record has not yet
    // come.
    std::optional<std::pair<uint16_t, uint16_t>> pending_string_;
};

}  // namespace

ReadResult read_xls(std::span<const uint8_t> bytes, Budget& budget) {
    auto file = CompoundFile::open(bytes);
    if (!file) return DecodeError::not_recognised();
    auto stream = file->read_stream("Workbook");
    if (!stream) stream = file->read_stream("Book");
    if (!stream) return DecodeError::not_recognised();
    // A failure here, including an encrypted stream or a missing globals BOF, returns before any
    // sheet is read.
    auto globals = read_globals(*stream, budget.limits);
    if (!globals) return globals.error();

    std::vector<Sheet> sheets;
    // A substream listed again is read only the first time.
    std::unordered_set<uint32_t> read_offsets;
    for (const SheetRef& ref : globals->sheets) {
        // Offsets past the end of the stream are skipped, and so are repeated ones, so each
        // substream is decoded at most once.
        if (ref.offset >= stream->size() || !read_offsets.insert(ref.offset).second) continue;
        // Each sheet gets its own GridBuilder drawing on the one shared budget.
        GridBuilder grid(budget);
        auto read = SheetReader(*globals, grid).read(*stream, ref.offset);
        if (!read) return read.error();
        if (!*read) continue;
        auto sheet = grid.finish(ref.name);
        if (!sheet) return sheet.error();
        sheets.push_back(std::move(*sheet));
    }
    // A stable sort keeps the listing order among sheets whose names are equal.
    std::stable_sort(sheets.begin(), sheets.end(), [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
    return sheets;
}

}  // namespace kavlo::workbook
