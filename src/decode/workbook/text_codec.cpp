/*
 * Converts workbook text to UTF-8. UTF-16LE and Latin-1 are converted by hand, and other code
 * pages go through an ICU converter. Latin-1 is the last fallback when ICU cannot open a converter
 * or the conversion fails.
 */
#include "decode/workbook/text_codec.h"

#include <unicode/ucnv.h>

#include <memory>

#include "base/utf8.h"

namespace kavlo::workbook {

void append_utf16le(std::string& out, std::span<const uint8_t> bytes) {
    // A trailing odd byte is ignored.
    size_t n = bytes.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        char32_t u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        // A high surrogate followed by a low one combines. Example: D83D then DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            char32_t lo = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else {
            // A surrogate left unpaired, high or low, becomes U+FFFD.
            utf8::append(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
        }
    }
}

void append_latin1(std::string& out, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // Bytes 0x80 and up become two UTF-8 bytes each.
            utf8::append(out, b);
        }
    }
}

std::string decode_code_page(std::span<const uint8_t> bytes, uint16_t code_page) {
    // 1200 is UTF-16; 32768/32769 mark Mac Roman and cp1252 in some writers.
    if (code_page == 1200) {
        std::string out;
        append_utf16le(out, bytes);
        return out;
    }
    // Other values map to the ICU name "windows-" plus the number, so 1251 gives "windows-1251";
    // 367 also reads as windows-1252.
    std::string name = code_page == 32768 ? "macintosh" : code_page == 32769 || code_page == 367 ? "windows-1252"
                                                                                                  : "windows-" + std::to_string(code_page);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open(name.c_str(), &status), ucnv_close);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        // A code page ICU cannot open falls back to cp1252, and if even that fails, to Latin-1.
        conv.reset(ucnv_open("windows-1252", &status));
        if (U_FAILURE(status)) {
            std::string out;
            append_latin1(out, bytes);
            return out;
        }
    }
    // Room for three UTF-8 bytes per input byte plus one; running out of room shows up as a
    // failure status and falls back to Latin-1.
    std::string out(bytes.size() * 3 + 1, '\0');
    status = U_ZERO_ERROR;
    int32_t len = ucnv_toAlgorithmic(UCNV_UTF8, conv.get(), out.data(), static_cast<int32_t>(out.size()),
                                     reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        out.clear();
        append_latin1(out, bytes);
        return out;
    }
    // len is the UTF-8 length written, so the spare room is trimmed.
    out.resize(static_cast<size_t>(len));
    return out;
}

}  // namespace kavlo::workbook
