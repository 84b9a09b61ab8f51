// The workbook layer on arbitrary bytes: open, then read every cell of every sheet.
#include <cstdint>
#include <span>

#include "decode/workbook/sheets.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kavlo::Limits limits = kavlo::fuzz::fuzz_limits();
    auto sheets = kavlo::Sheets::open(std::span<const uint8_t>(data, size), limits.workbook);
    if (!sheets) return 0;
    for (const kavlo::Sheet& sheet : sheets->sheets())
        for (size_t r = 0; r < sheet.height; ++r)
            for (const kavlo::Cell& cell : sheet.row(r)) (void)cell.display();
    (void)sheets->head_text(50);
    return 0;
}
