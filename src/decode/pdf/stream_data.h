// Bounded decoding of PDF streams: every stream the text layer reads goes through one budget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

#include "base/limits.h"

namespace kavlo::pdf {

class StreamBudget {
public:
    StreamBudget(size_t total_bytes, const PdfLimits& limits);

    const PdfLimits& limits() const { return limits_; }

    // The stream's decoded bytes. A stream whose filters cannot be undone reads as empty;
    // data that stop in the middle of a damaged filter keep what was decoded before. A stream
    // larger than the per-stream bound, or than what is left of the budget, throws
    // LimitExceeded.
    std::string read(QPDFObjectHandle stream);

    // CMap operands: how many the next CMap may read, and charging what it read.
    size_t cmap_allowance() const;
    void charge_cmap(size_t used) { cmap_remaining_ -= std::min(used, cmap_remaining_); }

private:
    const PdfLimits& limits_;
    size_t remaining_;
    size_t cmap_remaining_;
};

}  // namespace kavlo::pdf
