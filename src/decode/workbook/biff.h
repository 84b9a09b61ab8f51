// The legacy Excel reader: a BIFF8 (or BIFF5) workbook stream inside a compound document.
#pragma once

#include <cstdint>
#include <span>

#include "decode/workbook/grid.h"

namespace kavlo::workbook {

// Every worksheet of the workbook, in ascending byte order of the sheet names. Not this
// reader's bytes when they are no compound document with a workbook stream, when the stream
// is encrypted, or when it does not start with a workbook-globals BOF record.
ReadResult read_xls(std::span<const uint8_t> bytes, Budget& budget);

}  // namespace kavlo::workbook
