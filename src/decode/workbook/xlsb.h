// The binary Excel workbook reader (xlsb): BIFF12 records in the parts of a zip package.
#pragma once

#include "decode/workbook/grid.h"
#include "decode/workbook/zip_archive.h"

namespace kavlo::workbook {

// Every worksheet in the workbook's own order; a sheet whose part is missing is left out.
// Not this reader's archive when its main part is no binary workbook.
ReadResult read_xlsb(ZipArchive& zip, Budget& budget);

}  // namespace kavlo::workbook
