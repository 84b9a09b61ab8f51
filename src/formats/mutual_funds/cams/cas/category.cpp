/*
 * Classifies a statement row into a transaction category by looking for keywords in its
 * lower-cased description, tested in a fixed order. A printed dividend rate decides the row first;
 * otherwise the sign of the units picks the rule set for inflows, outflows or rows without units.
 * Each category then maps to buy, sell or other through a table indexed by the category's
 * position.
 */
#include "formats/mutual_funds/cams/cas/category.h"

#include <array>

#include <re2/re2.h>

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

using Category = KavloTransactionCategory;

// These are plain substring tests, so the keywords are lower case and also match inside longer
// words: "stt" matches within any word containing it.
bool has(std::string_view text, std::string_view part) { return contains(text, part); }

bool has_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        if (has(text, part)) return true;
    return false;
}

// Systematic transfers move units between schemes like switches and are classed as such.
bool is_switch(std::string_view desc) {
    // The word boundaries admit "stp" and "s t p" but not "stpx".
    static const RE2 systematic_transfer("(?i)\\bs\\s*t\\s*p\\b|systematic\\s+transfer");
    return has(desc, "switch") || RE2::PartialMatch(desc, systematic_transfer);
}

Category without_units(std::string_view desc) {
    if (has(desc, "stt")) return Category::SttTax;
    if (has(desc, "stamp")) return Category::StampDutyTax;
    if (has(desc, "tds")) return Category::TdsTax;
    return Category::Misc;
}

Category units_in(std::string_view desc) {
    if (has(desc, "gift")) return Category::GiftIn;
    // Gift is tested before switch, and switch before SIP, so "switch in from sip" becomes a
    // SwitchIn.
    if (is_switch(desc)) return has(desc, "merger") ? Category::SwitchInMerger : Category::SwitchIn;
    if (has(desc, "segregat")) return Category::Segregation;
    if (has_any(desc, {"sip", "systematic", "instalment", "installment"}) || (has(desc, "sys") && has(desc, "invest")))
        return Category::PurchaseSip;
    return Category::Purchase;
}

Category units_out(std::string_view desc) {
    if (has(desc, "gift")) return Category::GiftOut;
    // Reversal words are tested before switch, so a rejected switch-out becomes a Reversal.
    if (has_any(desc, {"reversal", "rejection", "dishonoured", "mismatch", "insufficient balance", "payment not received"}))
        return Category::Reversal;
    if (is_switch(desc)) return has(desc, "merger") ? Category::SwitchOutMerger : Category::SwitchOut;
    return Category::Redemption;
}

}  // namespace

RowClass classify_row(std::string_view desc, const std::optional<Decimal>& units) {
    static const RE2 dividend("(?i)(?:div\\.|dividend|idcw).*?@\\s*rs\\.\\s*([\\d\\.]+)");
    static const RE2 reinvestment("(?i)reinvest");
    std::string rate;
    // The rate is read before any test on the units: "idcw paid @ rs. 0.25" gives a payout at 0.25
    // whatever the units.
    if (RE2::PartialMatch(desc, dividend, &rate)) {
        const Category category =
            RE2::PartialMatch(desc, reinvestment) ? Category::DividendReinvest : Category::DividendPayout;
        return {category, Decimal::parse(rate)};
    }
    if (!units) return {without_units(desc), std::nullopt};
    if (*units > Decimal()) return {units_in(desc), std::nullopt};
    // Zero units give Unknown rather than an outflow.
    if (units->is_zero()) return {Category::Unknown, std::nullopt};
    return {units_out(desc), std::nullopt};
}

MfTransactionType transaction_type_of(KavloTransactionCategory category) {
    using T = MfTransactionType;
    // Indexed by the category's declaration position; UNKNOWN is the last and counts as OTHERS.
    static constexpr std::array<T, kTransactionCategoryCount> kTypes = {
        T::Buy,    T::Buy,    T::Sell,   T::Buy,    T::Sell, T::Buy,    T::Sell,
        T::Buy,    T::Sell,   T::Others, T::Buy,    T::Others, T::Others, T::Others,
        T::Others, T::Buy,    T::Sell,   T::Others, T::Sell, T::Others,
    };
    // The cast works only while the table has one entry per category in declaration order, so each
    // category added to the enum needs its entry at the same position.
    return kTypes[static_cast<size_t>(category)];
}

}  // namespace kavlo::mutual_funds::cas
