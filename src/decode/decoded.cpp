/*
 * Builds the per-call view of the input. The constructor sniffs the container once, and each
 * accessor fills its cell through get_or_fill on first use. probe_text calls pdf() for a PDF, so
 * the probe and the parser work from one opened document.
 */
#include "decode/decoded.h"

#include "base/utf8.h"
#include "decode/sniff.h"
#include "decode/workbook/text_grid.h"

namespace kavlo {

namespace {

std::span<const uint8_t> without_bom(std::span<const uint8_t> bytes) {
    // Drops a UTF-8 byte order mark so that it does not reach the probe text. Inputs shorter than
    // three bytes pass unchanged.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return bytes.subspan(3);
    return bytes;
}

}  // namespace

Decoded::Decoded(std::span<const uint8_t> bytes, std::optional<std::string> password, const Limits& limits)
    : bytes_(bytes), password_(std::move(password)), limits_(limits), container_(sniff(bytes, limits.text)) {}

const Expected<Sheets, DecodeError>& Decoded::sheets() {
    return sheets_.get_or_fill([&] {
        // A text container is read as a grid of fields from the raw bytes, viewed as chars. Every
        // other container goes to Sheets::open.
        if (container_ == Container::Text)
            return read_text_grid({reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}, limits_.workbook);
        return Sheets::open(bytes_, limits_.workbook);
    });
}

Expected<PdfDoc, DecodeError>& Decoded::pdf() {
    return pdf_.get_or_fill([&] { return PdfDoc::open(bytes_, password_, limits_.pdf); });
}

const std::string& Decoded::probe_text() {
    return probe_text_.get_or_fill([&]() -> std::string {
        if (container_ == Container::Pdf) {
            auto& doc = pdf();
            // A PDF that failed to open yields empty probe text rather than an error.
            return doc.ok() ? doc->page1_text() : std::string();
        }
        auto text = without_bom(bytes_);
        // The cut comes after the mark is removed, so with 4096 probe bytes a file with a mark
        // yields its bytes 3 to 4098.
        text = text.first(std::min(text.size(), limits_.text.probe_bytes));
        return utf8::decode_lossy(text);
    });
}

}  // namespace kavlo
