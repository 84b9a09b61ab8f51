// Reads lines "op a [b]" from stdin and prints one result line each, for the Python oracle test.
// Ops: add sub mul div (checked forms), cmp, parse, sci (parse_scientific), dbl (to_double, as
// "%.17g"), round (round_dp with b places). A value that does not read or a result that is
// nothing prints "none".
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "base/decimal.h"

using kavlo::Decimal;

namespace {

std::string show(const std::optional<Decimal>& d) { return d ? d->to_string() : "none"; }

std::string evaluate(const std::string& op, const std::string& a_text, const std::string& b_text) {
    if (op == "parse") return show(Decimal::parse(a_text));
    if (op == "sci") return show(Decimal::parse_scientific(a_text));
    const auto a = Decimal::parse(a_text);
    if (!a) return "none";
    if (op == "dbl") {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", a->to_double());
        return buf;
    }
    if (op == "round") return a->round_dp(std::stoi(b_text)).to_string();
    const auto b = Decimal::parse(b_text);
    if (!b) return "none";
    if (op == "add") return show(a->checked_add(*b));
    if (op == "sub") return show(a->checked_sub(*b));
    if (op == "mul") return show(a->checked_mul(*b));
    if (op == "div") return show(a->checked_div(*b));
    if (op == "cmp") {
        const auto c = *a <=> *b;
        return c < 0 ? "-1" : c > 0 ? "1" : "0";
    }
    return "unknown op";
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string op, a, b;
        in >> op >> a >> b;
        std::cout << evaluate(op, a, b) << '\n';
    }
    return 0;
}
