/*
 * Opens a zip held in memory through libzip and hands out its parts, either whole through read or
 * a piece at a time through stream. Inflated bytes are counted against a per-part bound and a
 * whole-archive bound taken from WorkbookLimits. allowance works out the room left from those
 * bounds and the running inflated_ count, and rejects up front a part whose declared size is
 * already too large. read and Stream::read then hold the bound on the bytes actually inflated. A
 * Stream refers back to its archive to add to that count, so the archive must outlive its streams,
 * and the limits must outlive the archive.
 */
#include "decode/workbook/zip_archive.h"

#include <zip.h>

#include <algorithm>

namespace kavlo::workbook {

void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

std::optional<ZipArchive> ZipArchive::open(std::span<const uint8_t> bytes, const WorkbookLimits& limits) {
    // Fewer than four bytes cannot even hold a zip signature, so they fail without calling libzip.
    if (bytes.size() < 4) return std::nullopt;
    zip_error_t error;
    zip_error_init(&error);
    // With its free flag 0, the buffer source reads the caller's bytes in place and never frees
    // them, so `bytes` must stay alive for as long as the archive is read.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // When the open fails, libzip leaves the source with the caller, so it is freed here; when it
    // succeeds, the archive owns the source and zip_discard releases it.
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    // Only the address of `limits` is kept, and allowance reads it on every part.
    return ZipArchive(archive, limits);
}

int64_t ZipArchive::locate(std::string_view name) const {
    std::string n(name);
    // ZIP_FL_ENC_RAW compares the names as they are stored, without converting their encoding; the
    // case-blind retry runs only when the exact match is absent, and a negative index means the
    // part is absent.
    int64_t index = zip_name_locate(archive_.get(), n.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) index = zip_name_locate(archive_.get(), n.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
    return index;
}

bool ZipArchive::has(std::string_view name) const { return locate(name) >= 0; }

Expected<uint64_t, ZipArchive::Fault> ZipArchive::allowance(int64_t index, uint64_t max_bytes) const {
    // The room is the least of the caller's cap, the per-part bound and what the archive bound has
    // left. For example, with an archive bound of 100 MB, 95 MB already inflated and a part bound
    // of 20 MB, the room is 5 MB. The inner min keeps the subtraction at 0 once inflated_ has gone
    // past the archive bound.
    uint64_t allowed = std::min({max_bytes, limits_->part_bytes,
                                 limits_->archive_bytes - std::min(inflated_, limits_->archive_bytes)});
    zip_stat_t st;
    zip_stat_init(&st);
    // The declared size is checked only when the stat succeeds and marks its size as valid;
    // otherwise the part is still bounded as it inflates.
    if (zip_stat_index(archive_.get(), static_cast<uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > allowed)
        return Fault::TooLarge;
    return allowed;
}

// The declared size is only a hint: the inflated stream is read in chunks and cut off at the
// bound, so a part that lies about its size cannot make us allocate or inflate more.
Expected<std::vector<char>, ZipArchive::Fault> ZipArchive::read(std::string_view name, uint64_t max_bytes) {
    int64_t index = locate(name);
    if (index < 0) return Fault::Missing;
    auto allowance_left = allowance(index, max_bytes);
    if (!allowance_left) return allowance_left.error();
    const uint64_t allowed = *allowance_left;
    // The unique_ptr closes the file on every return below, whether the read fails or succeeds.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_.get(), static_cast<uint64_t>(index), 0),
                                                            zip_fclose);
    if (!file) return Fault::Missing;
    std::vector<char> out;
    constexpr size_t kChunk = 1 << 16;
    for (;;) {
        size_t at = out.size();
        // Checked before each chunk: a part of exactly `allowed` bytes still reaches the read that
        // returns 0, and a longer one stops at the first chunk that would start past the bound.
        if (at > allowed) {
            return Fault::TooLarge;
        }
        out.resize(at + kChunk);
        zip_int64_t got = zip_fread(file.get(), out.data() + at, kChunk);
        // A read error reports the part as Missing, the same fault as an absent name.
        if (got < 0) return Fault::Missing;
        out.resize(at + static_cast<size_t>(got));
        // A read that returns 0 bytes marks the end of the part.
        if (got == 0) break;
    }
    if (out.size() > allowed) return Fault::TooLarge;
    // The archive total grows only for a part that was read whole within its bound.
    inflated_ += out.size();
    return out;
}

Expected<std::unique_ptr<ZipArchive::Stream>, ZipArchive::Fault> ZipArchive::stream(std::string_view name) {
    int64_t index = locate(name);
    if (index < 0) return Fault::Missing;
    // UINT64_MAX as the cap leaves only the per-part bound and the archive's remaining room in
    // force.
    auto allowed = allowance(index, UINT64_MAX);
    if (!allowed) return allowed.error();
    zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<uint64_t>(index), 0);
    if (!file) return Fault::Missing;
    // The Stream takes over the open file and closes it in its destructor.
    return std::unique_ptr<Stream>(new Stream(*this, file, std::string(name), *allowed));
}

ZipArchive::Stream::~Stream() { zip_fclose(file_); }

// Reads one byte past the allowance, so that a part of exactly the allowed size still reads
// whole and only one that is longer fails.
Expected<size_t, DecodeError> ZipArchive::Stream::read(char* out, size_t size) {
    // For example, with allowed_ 10: at 10 inflated bytes `left` is 1. A part of exactly 10 bytes
    // then reads 0 and ends, while an eleventh byte pushes inflated_ to 11 and fails below.
    const uint64_t left = allowed_ + 1 - std::min(inflated_, allowed_ + 1);
    zip_int64_t got = zip_fread(file_, out, static_cast<zip_uint64_t>(std::min<uint64_t>(size, left)));
    // A libzip read error becomes not_recognised, unlike ZipArchive::read, which reports a Fault.
    if (got < 0) return DecodeError::not_recognised();
    inflated_ += static_cast<uint64_t>(got);
    // The archive's own count grows too, so every later allowance shrinks by what this stream
    // inflated.
    zip_.inflated_ += static_cast<uint64_t>(got);
    if (inflated_ > allowed_) return part_too_large(name_);
    return static_cast<size_t>(got);
}

DecodeError part_too_large(std::string_view part) {
    return DecodeError::open("Failed to open workbook: part " + std::string(part) + " inflates to more than its bound");
}

// The folder pieces of `base` and then the pieces of `target` are pushed onto a stack. ".." pops a
// piece, and at the root it is dropped; "." and empty pieces are skipped, so doubled slashes
// collapse. For example, "xl/workbook.xml" with "../docProps/app.xml" gives "docProps/app.xml",
// and "/xl/styles.xml" gives "xl/styles.xml". The result never starts with a slash.
std::string resolve_part(std::string_view base, std::string_view target) {
    std::vector<std::string> parts;
    auto push_path = [&](std::string_view path) {
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string_view piece = path.substr(0, slash);
            if (piece == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.emplace_back(piece);
            }
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
    };
    if (target.empty() || target.front() != '/') {
        size_t slash = base.rfind('/');
        // A base with no slash has no folder, so a relative target stands alone.
        if (slash != std::string_view::npos) push_path(base.substr(0, slash));
    }
    push_path(target);
    std::string out;
    for (auto& p : parts) {
        if (!out.empty()) out.push_back('/');
        out += p;
    }
    return out;
}

}  // namespace kavlo::workbook
