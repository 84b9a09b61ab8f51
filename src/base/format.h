// The closed list of statement formats: what each one is called and whose statement it is.
// Everything else about a format (where to download it, which containers it comes in, its
// reader) lives in the registry above.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavlo {

// Declaration order is the order in which probes run and of every per-format table.
enum class Format : uint8_t {
    BaHdfc,
    BaIcici,
    BaSbi,
    BaBob,
    BaAxis,
    CcHdfc,
    CcIcici,
    CcAxis,
    MfCams,
    IsIbkr,
    RtSbiForexCard,
};
inline constexpr size_t kFormatCount = 11;

inline constexpr std::array<Format, kFormatCount> kAllFormats{
    Format::BaHdfc, Format::BaIcici, Format::BaSbi,  Format::BaBob,  Format::BaAxis,         Format::CcHdfc,
    Format::CcIcici, Format::CcAxis, Format::MfCams, Format::IsIbkr, Format::RtSbiForexCard,
};

enum class Category : uint8_t { BankAccount, CreditCard, MutualFunds, IntlStocks, ReferenceRates };

// How strongly a probe recognises a format in a file.
enum class Strength : uint8_t { No, Weak, Strong };

std::string_view category_name(Category c);
std::string_view strength_name(Strength s);

std::string_view format_id(Format f);
Category format_category(Format f);
// The bank, issuer, registrar or broker whose statement the format is.
std::string_view format_institution(Format f);
// Exact, case-sensitive match against the identifiers.
std::optional<Format> format_from_id(std::string_view id);

}  // namespace kavlo
