// State Bank of India account statement, as internet banking exports it to a (usually
// password-locked) PDF: a two-column account header, a transaction table whose descriptions
// wrap onto further lines, a statement summary line and a "Page no." footer on every page.
// The online-banking layouts (sbi/online.h) and the statement saved as an Excel workbook
// (sbi/workbook.h) are read too.
#pragma once

#include <optional>
#include <string>

#include "formats/reader.h"

namespace kavlo::bank_accounts::sbi {

ProbeAnswer probe(Decoded& decoded);
// The file name may carry the generation stamp ("..._15042024_101530...").
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::BaSbi, probe, parse};

}  // namespace kavlo::bank_accounts::sbi
