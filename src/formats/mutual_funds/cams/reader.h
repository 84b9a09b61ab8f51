// The CAMS consolidated account statement of mutual fund holdings ("mf-cams"), a
// password-protected PDF that CAMS, and KFintech (formerly Karvy) for its funds, send out.
#pragma once

#include <string_view>

#include "formats/reader.h"

namespace kavlo::mutual_funds::cams {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::MfCams, probe, parse};

// Whether the text of the first two pages (their characters in content order, with nothing
// between them) names a registrar, the statement's title or a folio.
bool has_cas_markers(std::string_view first_pages_text);

}  // namespace kavlo::mutual_funds::cams
