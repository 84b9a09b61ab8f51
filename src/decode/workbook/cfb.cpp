/*
 * Reads a compound document held in memory. The header gives the sector size and where each table
 * starts. The FAT is gathered from the header's slots and the DIFAT chain, and the directory and
 * mini FAT are read through FAT chains. The root entry's chain becomes the mini stream. open runs
 * these steps in a fixed order, each relying on fields the one before set, and any failure drops
 * the whole file; read_stream then finds a root child by folded name and reads it from mini
 * sectors or whole sectors, depending on its size.
 */
#include "decode/workbook/cfb.h"

#include <algorithm>

#include "decode/workbook/byte_reader.h"

namespace kavlo::workbook {

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderDifat = 109;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint8_t kStorage = 1, kStream = 2, kRoot = 5;

// Upper-cases only ASCII letters, the same folding read_directory applies to entry names, so a
// lookup matches a stored name regardless of ASCII case.
std::string fold_name(std::string_view s) {
    std::string out;
    for (char c : s) out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c);
    return out;
}

}  // namespace

std::optional<CompoundFile> CompoundFile::open(std::span<const uint8_t> bytes) {
    CompoundFile file(bytes);
    // The order matters: read_fat needs the sector size and count from the header, read_directory
    // follows a FAT chain, and read_mini_fat uses the root entry that the directory produced.
    if (!file.read_header() || !file.read_fat() || !file.read_directory() || !file.read_mini_fat()) return std::nullopt;
    return file;
}

bool CompoundFile::read_header() {
    if (bytes_.size() < 512 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes_.begin())) return false;
    const uint8_t* h = bytes_.data();
    uint16_t shift = le16(h + 0x1E);
    // Only shifts 9 and 12 are accepted, giving 512- or 4096-byte sectors.
    if (shift != 9 && shift != 12) return false;
    sector_size_ = 1u << shift;
    fat_count_ = le32(h + 0x2C);
    first_dir_ = le32(h + 0x30);
    mini_cutoff_ = le32(h + 0x38);
    first_mini_fat_ = le32(h + 0x3C);
    first_difat_ = le32(h + 0x44);
    difat_count_ = le32(h + 0x48);
    // The header occupies the first sector's place; a partial last sector still counts.
    sector_count_ = bytes_.size() <= sector_size_ ? 0 : (bytes_.size() - sector_size_ + sector_size_ - 1) / sector_size_;
    return true;
}

std::span<const uint8_t> CompoundFile::sector(uint32_t index) const {
    if (index >= sector_count_) return {};
    // Sector 0 starts right after the header's sector-sized slot, so index 3 with 512-byte sectors
    // begins at byte 2048; the last sector may come back shorter than sector_size_.
    size_t offset = (size_t{index} + 1) * sector_size_;
    return bytes_.subspan(offset, std::min<size_t>(sector_size_, bytes_.size() - offset));
}

// The FAT's own sectors are listed by the header's 109 slots and then by a chain of DIFAT
// sectors; both are bounded by the number of sectors the bytes can hold.
bool CompoundFile::read_fat() {
    std::vector<uint32_t> fat_sectors;
    // The header's FAT count counts no further than the sectors present, so a huge count cannot
    // grow the list past the file.
    size_t wanted = std::min<size_t>(fat_count_, sector_count_);
    for (size_t i = 0; i < kHeaderDifat && fat_sectors.size() < wanted; ++i) {
        uint32_t s = le32(bytes_.data() + 0x4C + 4 * i);
        // The first value that is not a sector of the file, such as a free or end marker, ends the
        // header's list.
        if (s >= sector_count_) break;
        fat_sectors.push_back(s);
    }
    // Marks DIFAT sectors already visited, so a chain that loops back ends instead of repeating.
    std::vector<bool> seen(sector_count_, false);
    uint32_t next = first_difat_;
    // The last four bytes of each DIFAT sector hold the next DIFAT sector, so a 512-byte sector
    // lists 127 FAT sectors.
    size_t per_sector = sector_size_ / 4 - 1;
    for (size_t n = 0; n < difat_count_ && fat_sectors.size() < wanted; ++n) {
        if (next >= sector_count_ || seen[next]) break;
        seen[next] = true;
        auto s = sector(next);
        // A truncated DIFAT sector would put the next-link read past its data, so it ends the
        // walk.
        if (s.size() < sector_size_) break;
        for (size_t i = 0; i < per_sector && fat_sectors.size() < wanted; ++i) {
            uint32_t f = le32(s.data() + 4 * i);
            if (f >= sector_count_) break;
            fat_sectors.push_back(f);
        }
        next = le32(s.data() + 4 * per_sector);
    }
    if (fat_sectors.empty()) return false;
    fat_.reserve(fat_sectors.size() * (sector_size_ / 4));
    for (uint32_t fs : fat_sectors) {
        auto s = sector(fs);
        for (size_t i = 0; i + 4 <= s.size(); i += 4) fat_.push_back(le32(s.data() + i));
    }
    return true;
}

std::vector<uint32_t> CompoundFile::chain(const std::vector<uint32_t>& table, uint32_t start, size_t limit) const {
    std::vector<uint32_t> out;
    std::vector<bool> seen(table.size(), false);
    // Free and end markers exceed any index, so the walk stops there, as it does on a repeated
    // index or after limit links.
    for (uint32_t s = start; s < table.size() && !seen[s] && out.size() < limit; s = table[s]) {
        seen[s] = true;
        out.push_back(s);
    }
    return out;
}

std::vector<uint8_t> CompoundFile::read_chain(uint32_t start, uint64_t size) const {
    std::vector<uint8_t> out;
    // Capping by the bytes of all sectors also bounds the reservation: the directory read asks for
    // UINT64_MAX but reserves at most the file's sector bytes.
    uint64_t limit = std::min<uint64_t>(size, uint64_t{sector_count_} * sector_size_);
    out.reserve(static_cast<size_t>(limit));
    for (uint32_t s : chain(fat_, start, sector_count_)) {
        if (out.size() >= limit) break;
        auto data = sector(s);
        if (data.empty()) break;
        size_t take = std::min<size_t>(data.size(), static_cast<size_t>(limit - out.size()));
        out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return out;
}

std::vector<uint8_t> CompoundFile::read_mini_chain(uint32_t start, uint64_t size) const {
    std::vector<uint8_t> out;
    uint64_t limit = std::min<uint64_t>(size, mini_stream_.size());
    out.reserve(static_cast<size_t>(limit));
    // A partial 64-byte slice at the end of the mini stream is not counted, so every index below
    // mini_sectors lies wholly inside it.
    size_t mini_sectors = mini_stream_.size() / kMiniSectorSize;
    for (uint32_t s : chain(mini_fat_, start, mini_sectors)) {
        if (out.size() >= limit || s >= mini_sectors) break;
        size_t offset = size_t{s} * kMiniSectorSize;
        size_t take = std::min<size_t>(kMiniSectorSize, static_cast<size_t>(limit - out.size()));
        out.insert(out.end(), mini_stream_.begin() + static_cast<std::ptrdiff_t>(offset),
                   mini_stream_.begin() + static_cast<std::ptrdiff_t>(offset + take));
    }
    return out;
}

bool CompoundFile::read_directory() {
    auto dir = read_chain(first_dir_, UINT64_MAX);
    // Each directory entry takes 128 bytes; a trailing partial entry is ignored.
    for (size_t off = 0; off + 128 <= dir.size(); off += 128) {
        const uint8_t* e = dir.data() + off;
        Entry entry;
        // The name field is UTF-16LE of at most 64 bytes; reading stops at the stored length or a
        // zero unit, and characters outside ASCII become '?' before folding.
        size_t name_bytes = std::min<size_t>(le16(e + 0x40), 64);
        for (size_t i = 0; i + 1 < name_bytes; i += 2) {
            uint16_t u = le16(e + i);
            if (u == 0) break;
            char c = u < 0x80 ? static_cast<char>(u) : '?';
            entry.name.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c);
        }
        entry.type = e[0x42];
        entry.left = le32(e + 0x44);
        entry.right = le32(e + 0x48);
        entry.child = le32(e + 0x4C);
        entry.start = le32(e + 0x74);
        // With 512-byte sectors only the low 32 bits of the size are read; with 4096-byte sectors
        // all 64 are read.
        entry.size = sector_size_ == 512 ? le32(e + 0x78) : le64(e + 0x78);
        entries_.push_back(std::move(entry));
    }
    // The first entry must be the root, because read_mini_fat and find_root_child index
    // entries_[0] without checking.
    return !entries_.empty() && entries_[0].type == kRoot;
}

bool CompoundFile::read_mini_fat() {
    auto raw = read_chain(first_mini_fat_, UINT64_MAX);
    mini_fat_.reserve(raw.size() / 4);
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) mini_fat_.push_back(le32(raw.data() + i));
    const Entry& root = entries_[0];
    // The root's own FAT chain is the mini stream, cut to the root's stated size.
    mini_stream_ = read_chain(root.start, root.size);
    return true;
}

// The root's children form a tree through left and right links; it is walked with an explicit
// stack and a visited mark, so a looping tree ends.
const CompoundFile::Entry* CompoundFile::find_root_child(std::string_view name) const {
    std::string wanted = fold_name(name);
    std::vector<bool> seen(entries_.size(), false);
    std::vector<uint32_t> stack{entries_[0].child};
    while (!stack.empty()) {
        uint32_t i = stack.back();
        stack.pop_back();
        if (i >= entries_.size() || seen[i]) continue;
        seen[i] = true;
        const Entry& e = entries_[i];
        // A matching storage ends the search with nothing, since only streams are read.
        if ((e.type == kStream || e.type == kStorage) && e.name == wanted) return e.type == kStream ? &e : nullptr;
        // Both links are pushed unchecked; out-of-range or already visited ones are dropped when
        // popped.
        stack.push_back(e.left);
        stack.push_back(e.right);
    }
    return nullptr;
}

std::optional<std::vector<uint8_t>> CompoundFile::read_stream(std::string_view name) const {
    const Entry* e = find_root_child(name);
    if (!e) return std::nullopt;
    // Example: with a cutoff of 4096, a 4095-byte stream is read from 64-byte mini sectors and a
    // 4096-byte one from whole sectors.
    if (e->size < mini_cutoff_) return read_mini_chain(e->start, e->size);
    return read_chain(e->start, e->size);
}

}  // namespace kavlo::workbook
