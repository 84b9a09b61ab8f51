#include "decode/workbook/xlsb.h"

#include <strings.h>

#include "decode/workbook/byte_reader.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/package.h"
#include "decode/workbook/text_codec.h"

namespace kavlo::workbook {

namespace {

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

struct Record {
    uint32_t type = 0;
    std::span<const uint8_t> data;
};

// Record type (up to two bytes) and size (up to four) are 7-bit varints; a record running
// past its part ends the walk.
class RecordWalker {
public:
    explicit RecordWalker(std::span<const uint8_t> data) : data_(data) {}

    bool next(Record& out) {
        uint32_t type, size;
        if (!varint(2, type) || !varint(4, size) || size > data_.size() - pos_) return false;
        out = {type, data_.subspan(pos_, size)};
        pos_ += size;
        return true;
    }

private:
    bool varint(int max_bytes, uint32_t& v) {
        v = 0;
        for (int i = 0; i < max_bytes; ++i) {
            if (pos_ >= data_.size()) return false;
            uint8_t b = data_[pos_++];
            v |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) return true;
        }
        return true;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// A length-prefixed UTF-16 string; a length past the record fails.
bool wide_string(ByteReader& in, std::string& out) {
    uint32_t count;
    std::span<const uint8_t> chars;
    if (!in.u32(count) || count > in.remaining() / 2 || !in.bytes(size_t{count} * 2, chars)) return false;
    append_utf16le(out, chars);
    return true;
}

struct SheetRef {
    std::string name;
    std::string part;
};

struct Book {
    std::vector<SheetRef> sheets;
    std::vector<std::string> strings;
    DateStyles styles;
};

Expected<std::vector<char>, DecodeError> read_part(ZipArchive& zip, const std::string& part) {
    auto data = zip.read(part);
    if (!data) return part_failure(data.error(), part);
    return std::move(*data);
}

std::span<const uint8_t> as_bytes(const std::vector<char>& v) {
    return {reinterpret_cast<const uint8_t*>(v.data()), v.size()};
}

void read_strings(const std::vector<char>& part, Book& book) {
    RecordWalker walker(as_bytes(part));
    Record r;
    while (walker.next(r)) {
        if (r.type != kSstItem) continue;
        ByteReader in(r.data);
        std::string s;
        uint8_t flags;
        if (in.u8(flags)) wide_string(in, s);
        book.strings.push_back(std::move(s));
    }
}

void read_styles(const std::vector<char>& part, Book& book) {
    RecordWalker walker(as_bytes(part));
    Record r;
    bool in_cell_xfs = false;
    while (walker.next(r)) {
        ByteReader in(r.data);
        uint16_t a, b;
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
    }
}

Expected<bool, DecodeError> read_workbook(ZipArchive& zip, const std::string& part, Book& book) {
    auto data = read_part(zip, part);
    if (!data) return data.error();
    auto rels = read_relationships(zip, part);
    if (!rels) return rels.error();
    RecordWalker walker(as_bytes(*data));
    Record r;
    bool any = false;
    while (walker.next(r)) {
        ByteReader in(r.data);
        uint32_t flags, state, tab;
        if (r.type == kWbProp && in.u32(flags)) {
            book.styles.set_1904(flags & 1);
        } else if (r.type == kBundleSh && in.u32(state) && in.u32(tab)) {
            any = true;
            std::string id, name;
            if (!wide_string(in, id) || !wide_string(in, name)) continue;
            auto rel = rels->find(id);
            if (rel != rels->end() && rel->second.is("worksheet")) book.sheets.push_back({name, rel->second.target});
        }
    }
    if (!any) return DecodeError::not_recognised();
    for (auto& [id, rel] : *rels) {
        if (!rel.is("sharedStrings") && !rel.is("styles")) continue;
        auto part_data = zip.read(rel.target);
        if (!part_data) {
            if (part_data.error() == ZipArchive::Fault::TooLarge) return part_failure(part_data.error(), rel.target);
            continue;
        }
        if (rel.is("sharedStrings")) {
            read_strings(*part_data, book);
        } else {
            read_styles(*part_data, book);
        }
    }
    book.styles.freeze();
    return true;
}

Cell bool_or_error(uint8_t value, bool is_error) {
    if (!is_error) return Cell::boolean(value != 0);
    auto text = error_text(value);
    return text.empty() ? Cell() : Cell::error(std::string(text));
}

// The value of a cell record after its column and style; empty for anything else.
Cell cell_value(const Book& book, const Record& r, ByteReader& in, uint32_t style) {
    uint8_t b = 0;
    uint32_t u = 0;
    double d = 0;
    std::string s;
    switch (r.type) {
        case kCellRk:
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
        case kShortIsst: return in.u32(u) && u < book.strings.size() ? Cell::string(book.strings[u]) : Cell();
        case kCellSt:
        case kShortSt:
        case kFmlaString: return wide_string(in, s) ? Cell::string(std::move(s)) : Cell();
        case kCellRString: return in.u8(b) && wide_string(in, s) ? Cell::string(std::move(s)) : Cell();
        default: return {};
    }
}

Expected<std::optional<Sheet>, DecodeError> read_sheet(ZipArchive& zip, const Book& book, const SheetRef& ref,
                                                       Budget& budget) {
    auto data = zip.read(ref.part);
    if (!data) {
        if (data.error() == ZipArchive::Fault::TooLarge) return part_failure(data.error(), ref.part);
        return std::optional<Sheet>();
    }
    GridBuilder grid(budget);
    RecordWalker walker(as_bytes(*data));
    Record r;
    uint32_t row = 0;
    uint64_t next_col = 0;
    while (walker.next(r)) {
        ByteReader in(r.data);
        if (r.type == kRowHdr) {
            in.u32(row);
            next_col = 0;
            continue;
        }
        bool is_cell = (r.type >= kCellBlank && r.type <= kFmlaError) || r.type == kCellRString;
        bool is_short = r.type >= kShortBlank && r.type <= kShortIsst;
        if (!is_cell && !is_short) continue;
        if (is_short && next_col > UINT32_MAX) continue;
        uint32_t col = static_cast<uint32_t>(next_col), style;
        if ((is_cell && !in.u32(col)) || !in.u32(style)) continue;
        next_col = uint64_t{col} + 1;
        auto placed = grid.put(row, col, cell_value(book, r, in, style & 0xFFFFFF));
        if (!placed) return placed.error();
    }
    auto sheet = grid.finish(ref.name);
    if (!sheet) return sheet.error();
    return std::optional<Sheet>(std::move(*sheet));
}

bool is_bin_part(std::string_view part) {
    return part.size() >= 4 && strncasecmp(part.data() + part.size() - 4, ".bin", 4) == 0;
}

}  // namespace

ReadResult read_xlsb(ZipArchive& zip, Budget& budget) {
    auto part = main_part(zip, "xl/workbook.bin");
    if (!part) return part.error();
    if (!is_bin_part(*part)) return DecodeError::not_recognised();
    Book book;
    auto opened = read_workbook(zip, *part, book);
    if (!opened) return opened.error();
    return read_listed_sheets(zip, book, budget, read_sheet);
}

}  // namespace kavlo::workbook
