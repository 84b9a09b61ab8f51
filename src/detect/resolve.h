// Probing, ranking and the choice of format.
#pragma once

#include <span>

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo {

// Routes to the format's own probe and parse_decoded.
ProbeAnswer dispatch_probe(Format format, Decoded& decoded);
Result<Parsed> dispatch_parse(Format format, Decoded& decoded, const ParseRequest& request);

// Orders probe answers: strength first, then a match with the file-name hint, then rank.
void rank_candidates(std::vector<Candidate>& candidates, std::optional<Format> hint);

// Chooses the format: the caller's, or the best probe answer. Probes come from `probe`, which
// defaults to dispatch_probe (tests substitute their own answers).
using ProbeFn = ProbeAnswer (*)(Format, Decoded&);
Result<Detection> resolve(Decoded& decoded, const ParseRequest& request, ProbeFn probe = dispatch_probe);

}  // namespace kavlo
