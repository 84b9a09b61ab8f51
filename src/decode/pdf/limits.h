// The exception that ends a walk when a document crosses one of its bounds. It is thrown from
// code that qpdf's tokenizer and object readers call back into, which can carry no error
// value out, and is caught where the walk begins.
#pragma once

#include <stdexcept>

namespace kavlo::pdf {

class LimitExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kavlo::pdf
