#include "decode/workbook/sheets.h"

namespace kavlo {

Expected<Sheets, DecodeError> Sheets::open(std::span<const uint8_t>) {
    return DecodeError::open("Failed to open workbook: Cannot detect file format");
}

std::string Sheets::head_text(size_t) const { return {}; }
std::string Cell::display() const { return {}; }

}  // namespace kavlo
