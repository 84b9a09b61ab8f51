// Figures and dates a statement prints that cannot be what they claim: an amount of more digits
// than any decimal holds, a day that does not exist. A reader reads each as it reads any text
// that does not read (absent, or zero, as its format says) and notes it here; the parse then
// puts every note in the validation report, which cannot pass a statement it could not check.
//
// The notes belong to the call that is reading, on its own thread: a Collection gathers them
// while it lives, and with none alive noting does nothing (probes, tests, tools).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace kavlo::unreadable {

struct Value {
    std::string what;  // "amount", "date"
    std::string text;  // as printed, cut short when long
};

struct Notes {
    std::vector<Value> values;  // the first ones, as many as the limits keep
    size_t count = 0;           // all of them
};

class Collection {
public:
    explicit Collection(const ReportLimits& limits);
    ~Collection();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    Notes take();

private:
    friend void note(std::string_view what, std::string_view text);
    const ReportLimits& limits_;
    Notes notes_;
    Collection* outer_;
};

void note(std::string_view what, std::string_view text);

}  // namespace kavlo::unreadable
