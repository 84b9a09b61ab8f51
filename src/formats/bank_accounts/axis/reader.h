// Axis Bank account statement: the workbook that its internet banking exports, with label
// cells that hold their own values ("Customer ID :- 123"), an "SRL NO" table, a legend and a
// branch address.
#pragma once

#include "formats/reader.h"

namespace kavlo::bank_accounts::axis {

ProbeAnswer probe(Decoded& decoded);
// Of the request only the file name is read: it may carry the statement's date.
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::BaAxis, probe, parse};

}  // namespace kavlo::bank_accounts::axis
