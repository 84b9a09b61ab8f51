/*
 * Maps each Format to its identifier, category and institution through one table indexed by the
 * enum's numeric value, and gives categories and probe strengths their machine names.
 * format_from_id reverses the mapping by scanning the formats in declaration order.
 */
#include "base/format.h"

namespace kavlo {

namespace {

struct Identity {
    std::string_view id;
    Category category;
    std::string_view institution;
};

// Rows must follow the Format declaration order, since identity indexes this table by the enum
// value; an enum entry added without its row here in the same position shifts the lookups of every
// later format.
constexpr Identity kIdentities[kFormatCount] = {
    {"ba-hdfc", Category::BankAccount, "HDFC Bank"},
    {"ba-icici", Category::BankAccount, "ICICI Bank"},
    {"ba-sbi", Category::BankAccount, "State Bank of India"},
    {"ba-bob", Category::BankAccount, "Bank of Baroda"},
    {"ba-axis", Category::BankAccount, "Axis Bank"},
    {"cc-hdfc", Category::CreditCard, "HDFC Bank"},
    {"cc-icici", Category::CreditCard, "ICICI Bank"},
    {"cc-axis", Category::CreditCard, "Axis Bank"},
    {"mf-cams", Category::MutualFunds, "CAMS"},
    {"is-ibkr", Category::IntlStocks, "Interactive Brokers"},
    {"rt-sbi-forex-card", Category::ReferenceRates, "State Bank of India"},
};

const Identity& identity(Format f) { return kIdentities[static_cast<size_t>(f)]; }

}  // namespace

std::string_view category_name(Category c) {
    switch (c) {
        case Category::BankAccount: return "bank_account";
        case Category::CreditCard: return "credit_card";
        case Category::MutualFunds: return "mutual_funds";
        case Category::IntlStocks: return "intl_stocks";
        case Category::ReferenceRates: return "reference_rates";
    }
    // An out-of-range value falls back to the first category's name rather than failing.
    return "bank_account";
}

std::string_view strength_name(Strength s) {
    switch (s) {
        case Strength::No: return "no";
        case Strength::Weak: return "weak";
        case Strength::Strong: return "strong";
    }
    return "no";
}

std::string_view format_id(Format f) { return identity(f).id; }
Category format_category(Format f) { return identity(f).category; }
std::string_view format_institution(Format f) { return identity(f).institution; }

std::optional<Format> format_from_id(std::string_view id) {
    // A linear scan over all eleven formats with exact comparison, so "BA-HDFC" or " ba-hdfc"
    // gives nothing.
    for (Format f : kAllFormats)
        if (format_id(f) == id) return f;
    return std::nullopt;
}

}  // namespace kavlo
