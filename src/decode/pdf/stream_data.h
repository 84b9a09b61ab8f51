// Bounded decoding of PDF streams: every stream the text layer reads goes through one budget.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

namespace kavlo::pdf {

class StreamBudget {
public:
    explicit StreamBudget(size_t total_bytes) : remaining_(total_bytes) {}

    // The stream's decoded bytes. A stream whose filters cannot be undone reads as empty;
    // data that stop in the middle of a damaged filter keep what was decoded before. A stream
    // larger than the per-stream bound, or than what is left of the budget, throws
    // LimitExceeded.
    std::string read(QPDFObjectHandle stream);

private:
    size_t remaining_;
};

}  // namespace kavlo::pdf
