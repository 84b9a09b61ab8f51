// Content-stream syntax: tokens gathered into operands and handed over operator by operator.
// The plain tokens are read straight from the bytes (plain_tokens.h), every other one by qpdf's
// tokenizer. Dictionaries (marked-content properties) and inline images are skipped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace kavlo::pdf {

struct ArrayItem {
    bool is_string = false;
    double number = 0;
    std::string bytes;
};

struct Operand {
    enum class Kind { Number, String, Name, Array, Other };
    Kind kind = Kind::Other;
    double number = 0;
    std::string bytes;             // String: its bytes; Name: with the leading slash
    std::vector<ArrayItem> items;  // Array: its numbers and strings (nested arrays are dropped)
};

class OperatorHandler {
public:
    virtual ~OperatorHandler() = default;
    virtual void on_operator(std::string_view op, std::span<const Operand> operands) = 0;
};

// Reads the tokens of `data`, taking each from `token_budget`; throws LimitExceeded when the
// budget runs out. Operands and array elements beyond the limits are dropped. The operands
// handed over are valid for the call only.
void parse_content(std::string_view data, OperatorHandler& handler, size_t& token_budget, const PdfLimits& limits);

}  // namespace kavlo::pdf
