/*
 * Reads the investor's name, address and mobile number from the left part of each page-1 line.
 * Collection starts after the e-mail line: the first collected line is the name and later ones are
 * the address. The mobile line ends the scan.
 */
#include "formats/mutual_funds/cams/cas/investor.h"

#include <re2/re2.h>

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

// The investor block stands in the left part of the page; the statement's own heading and the
// registrar's address stand to the right of this.
constexpr double kLeftColumnEnd = 200.0;

// Keeps the characters that start left of kLeftColumnEnd, in line order, and trims the result.
std::string left_part(const pdf::Line& line) {
    std::string out;
    for (const CharItem& c : line.chars)
        if (c.x0 < kLeftColumnEnd) out += line.chars.text(c);
    return std::string(trim(out));
}

}  // namespace

InvestorBlock read_investor_block(const std::vector<pdf::Line>& page1) {
    static const RE2 email_line("(?i)Email\\s*Id\\s*:");
    static const RE2 mobile_line("(?i)Mobile\\s*:\\s*([+\\d]+)");
    static const RE2 phone_line("(?i)^\\s*Phone\\s+(?:Off|Res)\\s*:");

    InvestorBlock block;
    bool collecting = false;
    for (const pdf::Line& line : page1) {
        if (trim(line.text).empty()) continue;
        std::string left = left_part(line);
        if (left.empty()) continue;
        std::string mobile;
        // The e-mail line itself is not stored, and phone lines are skipped while collecting.
        if (RE2::PartialMatch(left, email_line)) {
            collecting = true;
        } else if (RE2::PartialMatch(left, mobile_line, &mobile)) {
            block.mobile = std::move(mobile);
            // A mobile line ends the scan even before any e-mail line has been seen; without one,
            // collection runs to the end of the page.
            break;
        } else if (collecting && !RE2::PartialMatch(left, phone_line)) {
            if (!block.name)
                block.name = std::move(left);
            else
                block.address_lines.push_back(std::move(left));
        }
    }
    return block;
}

}  // namespace kavlo::mutual_funds::cas
