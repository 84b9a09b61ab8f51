/*
 * Reads the separate cell texts of the Axis card sheet: label cells split at their first line
 * feed, amounts cut down to digits, sign and point, day-month-year dates with three-letter month
 * names, the holder's card cell and the address. Each function is stateless and works on the text
 * it is given; the reader finds the cells and passes their texts in.
 */
#include "formats/credit_cards/axis/cells.h"

#include <array>
#include <vector>

#include <re2/re2.h>

#include "base/names.h"
#include "base/text.h"

namespace kavlo::credit_cards::axis {

namespace {

constexpr std::string_view kCardNumberLabel = "Credit Card Number:";

// The cell's lines, each without the carriage return before its line feed.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines = split(text, '\n');
    for (std::string_view& line : lines)
        if (line.ends_with('\r')) line.remove_suffix(1);
    return lines;
}

CardType card_type_in(std::string_view text) {
    const std::string lower = to_lower_ascii(text);
    // Checked in this order, so a text naming more than one network takes the first one found;
    // "mastercard" matches "master".
    if (contains(lower, "rupay")) return CardType::Rupay;
    if (contains(lower, "visa")) return CardType::Visa;
    if (contains(lower, "master")) return CardType::MasterCard;
    return CardType::Others;
}

}  // namespace

std::optional<LabelCell> label_cell(std::string_view text) {
    // Only the first line feed splits: "Credit Limit\n₹ 50,000" gives label "Credit Limit" and
    // value "₹ 50,000", and any later lines stay in the value. A text without a line feed is not a
    // label cell.
    const size_t feed = text.find('\n');
    if (feed == std::string_view::npos) return std::nullopt;
    return LabelCell{std::string(trim(text.substr(0, feed))), std::string(trim(text.substr(feed + 1)))};
}

std::optional<Decimal> parse_amount(std::string_view text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') kept += c;
    const std::optional<Decimal> amount = Decimal::parse(kept);
    if (amount && amount->is_zero()) return Decimal();
    return amount;
}

std::optional<Date> parse_axis_date(std::string_view text) {
    // Day of one or two digits, a three-letter month in any case, an optional apostrophe, then a
    // year of two or four digits; "'24" has two digits, so it becomes 2024.
    static const RE2 kDate(R"(^(\d{1,2})\s+([A-Za-z]{3})\s*'?(\d{2}|\d{4})$)");
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    unsigned day = 0;
    std::string month_name;
    std::string year_text;
    if (!RE2::FullMatch(trim(text), kDate, &day, &month_name, &year_text)) return std::nullopt;
    const std::string lower = to_lower_ascii(month_name);
    unsigned month = 0;
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (lower == kMonths[i]) month = static_cast<unsigned>(i + 1);
    if (month == 0) return std::nullopt;
    int year = std::stoi(year_text);
    if (year_text.size() == 2) year += 2000;
    const Date d{date::year{year}, date::month{month}, date::day{day}};
    // A matched pattern can still name a day the month lacks, such as 31 Feb, which ok() rejects.
    if (!d.ok()) return std::nullopt;
    return d;
}

std::optional<std::string> detect_card_product(std::string_view first_line) {
    static constexpr std::array<std::string_view, 6> kNotProduct = {"axis", "bank", "visa", "rupay", "master",
                                                                    "mastercard"};
    // Only the words before "credit card" count, found case-insensitively; without that phrase the
    // whole line is used, since substr with npos takes everything. "Axis Bank Magnus Visa Credit
    // Card" keeps just "Magnus".
    const size_t cut = to_lower_ascii(first_line).find("credit card");
    std::string product;
    for (std::string_view word : split_whitespace(first_line.substr(0, cut))) {
        bool dropped = false;
        for (std::string_view not_product : kNotProduct) dropped = dropped || equals_ignore_ascii_case(word, not_product);
        if (dropped) continue;
        if (!product.empty()) product += ' ';
        product += word;
    }
    if (product.empty()) return std::nullopt;
    return product;
}

CardCell read_card_cell(std::string_view text) {
    const std::vector<std::string_view> lines = lines_of(text);
    CardCell card;
    for (std::string_view line : lines) {
        const std::string_view trimmed = trim(line);
        // Only the first line that starts with the label is read; when nothing follows the label
        // the number stays unset and the search still stops.
        if (!trimmed.starts_with(kCardNumberLabel)) continue;
        const std::string_view number = trim(trimmed.substr(kCardNumberLabel.size()));
        if (!number.empty()) card.number = std::string(number);
        break;
    }
    // The network is sought in the whole cell, not just the first line.
    card.card_type = card_type_in(text);
    card.product = detect_card_product(lines.front());
    return card;
}

std::string normalize_address(std::string_view text) {
    std::string address;
    // A part that collapses to nothing, as between two adjacent commas, is dropped, so no empty
    // slot appears between separators.
    for (std::string_view part : split(text, ',')) {
        const std::string collapsed = collapse_whitespace(part);
        if (collapsed.empty()) continue;
        if (!address.empty()) address += ", ";
        address += collapsed;
    }
    return address;
}

}  // namespace kavlo::credit_cards::axis
