// Empty table rows that some registrars draw after a tax line: a blank description cell and
// often a lone date, a point or two above the next line, so that line grouping joins them to
// the closing line or the next transaction. They are no content of their own.
#pragma once

#include <vector>

#include "decode/pdf/line_grouping.h"

namespace kavlo::mutual_funds::cas {

// Removes from every line the glyphs of an empty table row that line grouping joined to it:
// a baseline holding only blank glyphs, and a baseline holding only a date that either carries
// a blank glyph too or stands no lower than such a blank baseline. A line made of nothing else
// is left as it is.
void drop_blank_table_rows(std::vector<pdf::Line>& lines);

}  // namespace kavlo::mutual_funds::cas
