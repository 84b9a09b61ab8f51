// The OpenDocument spreadsheet reader (ods).
#pragma once

#include "decode/workbook/grid.h"
#include "decode/workbook/zip_archive.h"

namespace kavlo::workbook {

// Every table in ascending byte order of the names. Not this reader's archive when its
// mimetype names another kind or its content.xml holds no spreadsheet.
ReadResult read_ods(ZipArchive& zip, Budget& budget);

}  // namespace kavlo::workbook
