// The CAMS consolidated account statement of mutual fund holdings ("mf-cams"), a
// password-protected PDF that CAMS, and KFintech (formerly Karvy) for its funds, send out.
#pragma once

#include "formats/reader.h"

namespace kavlo::mutual_funds::cams {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::MfCams, probe, parse};

// Whether the first two pages name a registrar, the statement's title or a folio.
bool has_cas_markers(const Layout& layout);

}  // namespace kavlo::mutual_funds::cams
