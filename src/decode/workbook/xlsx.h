// The Office Open XML workbook reader (xlsx).
#pragma once

#include "decode/workbook/grid.h"
#include "decode/workbook/zip_archive.h"

namespace kavlo::workbook {

// Every worksheet in the workbook's own order; a sheet whose part is missing or not XML is
// left out. Not this reader's archive when its main part is no XML workbook.
ReadResult read_xlsx(ZipArchive& zip, Budget& budget);

}  // namespace kavlo::workbook
