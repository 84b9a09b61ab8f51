// Probing, ranking and the choice of format.
#pragma once

#include <optional>
#include <vector>

#include "base/error.h"
#include "base/request.h"
#include "decode/decoded.h"
#include "detect/detection.h"
#include "formats/reader.h"

namespace kavlo {

// The answer of the format's own probe; a format whose reader is not in this build answers no.
ProbeAnswer probe_format(Format format, Decoded& decoded);

// Orders probe answers: strength first, then a match with the file-name hint, then rank.
void rank_candidates(std::vector<Candidate>& candidates, std::optional<Format> hint);

// Chooses the format: the caller's, or the best probe answer. Probes come from `probe`, which
// defaults to probe_format (tests substitute their own answers).
using ProbeFn = ProbeAnswer (*)(Format, Decoded&);
Result<Detection> resolve(Decoded& decoded, const ParseRequest& request, ProbeFn probe = probe_format);

}  // namespace kavlo
