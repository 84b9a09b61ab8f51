// The contract every format's reader offers: a probe that says how strongly it recognises the
// decoded input (never failing), and a parse that reads the statement it recognises.
#pragma once

#include <string_view>

#include "base/error.h"
#include "base/format.h"
#include "base/request.h"
#include "decode/decoded.h"
#include "model/parsed.h"

namespace kavlo {

// What a format's probe says about the decoded input: a strength and a short fixed tag.
struct ProbeAnswer {
    Strength strength = Strength::No;
    std::string_view reason;

    static ProbeAnswer no() { return {}; }
    static ProbeAnswer weak(std::string_view reason) { return {Strength::Weak, reason}; }
    static ProbeAnswer strong(std::string_view reason) { return {Strength::Strong, reason}; }
};

struct Reader {
    Format format;
    ProbeAnswer (*probe)(Decoded& decoded);
    Result<Parsed> (*parse)(Decoded& decoded, const ParseRequest& request);
};

}  // namespace kavlo
