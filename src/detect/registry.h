// The closed list of statement formats and their published registry rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "detect/container.h"
#include "json.h"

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
constexpr size_t kFormatCount = 11;

enum class Category : uint8_t { BankAccount, CreditCard, MutualFunds, IntlStocks, ReferenceRates };

std::string_view category_name(Category c);

// One registry row as published by formats().
struct FormatInfo {
    std::string_view id;
    Category category;
    std::string_view institution;
    std::string_view extension;
    bool password_protected;
    std::string_view download_url;
    std::string_view download_path;
    std::span<const Container> containers;
    bool enabled;  // whether the format's reader is part of this build
    uint16_t rank;  // tie-break between probes of equal strength; lower first

    static const FormatInfo& from(Format f);
    Json to_json() const;
};

constexpr std::array<Format, kFormatCount> kAllFormats{
    Format::BaHdfc, Format::BaIcici, Format::BaSbi,  Format::BaBob,  Format::BaAxis,         Format::CcHdfc,
    Format::CcIcici, Format::CcAxis, Format::MfCams, Format::IsIbkr, Format::RtSbiForexCard,
};

// Exact, case-sensitive match against the identifiers.
std::optional<Format> format_from_id(std::string_view id);
std::string_view format_id(Format f);

// The rows sorted by category, institution and identifier.
std::vector<const FormatInfo*> formats();

}  // namespace kavlo
