// The finished account, put together after the statement's last line.
#pragma once

#include "formats/mutual_funds/cams/cas/context.h"

namespace kavlo::mutual_funds::cas {

// Fills the context's account (holder, summary, transactions with the statement period) and
// its report's summary checks, and finalises the report.
void assemble_account(CasContext& context);

}  // namespace kavlo::mutual_funds::cas
