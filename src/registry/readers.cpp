#include "registry/readers.h"

#include <array>

#include "formats/bank_accounts/axis/reader.h"
#include "formats/bank_accounts/bob/reader.h"
#include "formats/bank_accounts/hdfc/reader.h"
#include "formats/bank_accounts/icici/reader.h"
#include "formats/bank_accounts/sbi/reader.h"
#include "formats/credit_cards/axis/reader.h"
#include "formats/credit_cards/hdfc/reader.h"
#include "formats/credit_cards/icici/reader.h"
#include "formats/intl_stocks/ibkr/reader.h"
#include "formats/mutual_funds/cams/reader.h"
#include "formats/reference_rates/sbi_forex_card/reader.h"

namespace kavlo {

namespace {

// In the order of the Format enumeration; a format left out of a build holds null here.
constexpr std::array<const Reader*, kFormatCount> kReaders{
    &bank_accounts::hdfc::kReader,  &bank_accounts::icici::kReader, &bank_accounts::sbi::kReader,
    &bank_accounts::bob::kReader,   &bank_accounts::axis::kReader,  &credit_cards::hdfc::kReader,
    &credit_cards::icici::kReader,  &credit_cards::axis::kReader,   &mutual_funds::cams::kReader,
    &intl_stocks::ibkr::kReader,    &reference_rates::sbi_forex_card::kReader,
};

constexpr bool table_in_format_order() {
    for (size_t i = 0; i < kReaders.size(); ++i)
        if (kReaders[i] && kReaders[i]->format != kAllFormats[i]) return false;
    return true;
}
static_assert(table_in_format_order(), "every reader sits at its format's place");

}  // namespace

const Reader* reader_of(Format format) { return kReaders[static_cast<size_t>(format)]; }

}  // namespace kavlo
