/*
 * Reads delimited text into one sheet named "text" through the same GridBuilder and budget as the
 * workbook readers, so the same bounds apply.
 */
#include "decode/workbook/text_grid.h"

#include <optional>
#include <string>

#include "base/csv.h"
#include "decode/workbook/grid.h"

namespace kavlo {

Expected<Sheets, DecodeError> read_text_grid(std::string_view text, const WorkbookLimits& limits) {
    workbook::Budget budget{limits};
    workbook::GridBuilder grid(budget);
    // The record callback cannot return an error, so the first failure is kept here and every
    // later record is ignored.
    std::optional<DecodeError> failure;
    uint64_t row = 0;
    // Fields beyond the widest column a sheet may have are read and dropped by the CSV reader.
    csv::for_each_record(text, static_cast<size_t>(limits.columns), [&](csv::Record& record) {
        if (failure) return;
        // Checked before the row is placed: with rows = 2, the third record fails.
        if (row >= limits.rows) {
            failure = workbook::bound_crossed("the text has more than " + std::to_string(limits.rows) + " rows");
            return;
        }
        // Fields go in left to right, and a failed put stops the row at once.
        for (size_t col = 0; col < record.size() && !failure; ++col) {
            auto put = grid.put(static_cast<uint32_t>(row), static_cast<uint32_t>(col),
                                Cell::string(std::move(record[col])));
            if (!put) failure = put.error();
        }
        ++row;
    });
    if (failure) return *failure;
    auto sheet = grid.finish("text");
    if (!sheet) return sheet.error();
    std::vector<Sheet> sheets;
    sheets.push_back(std::move(*sheet));
    return Sheets(std::move(sheets), limits.head_text_bytes);
}

}  // namespace kavlo
