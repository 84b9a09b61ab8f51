// Text as workbooks store it (UTF-16LE, Latin-1, legacy code pages), converted to UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kavlo::workbook {

// UTF-16LE code units; an unpaired surrogate becomes U+FFFD.
void append_utf16le(std::string& out, std::span<const uint8_t> bytes);
// One byte per character, each the code point of that value (BIFF8 "compressed" text).
void append_latin1(std::string& out, std::span<const uint8_t> bytes);
// Text in a Windows code page as BIFF5 stores it; unknown code pages read as cp1252.
std::string decode_code_page(std::span<const uint8_t> bytes, uint16_t code_page);

}  // namespace kavlo::workbook
