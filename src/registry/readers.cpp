/*
 * Builds a table from each format to its reader at compile time and answers lookups from it.
 * table_of puts every listed reader at the index of its format's enum value. Because kTable is
 * constexpr, the throw for a second reader of one format is reached during constant evaluation and
 * stops the build instead of running. reader_of then indexes the finished table.
 */
#include "registry/readers.h"

#include <array>
#include <initializer_list>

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

// Each reader is placed at its own format's position; a format left out of a build keeps null
// there, and two readers for one format do not compile.
struct ReaderTable {
    std::array<const Reader*, kFormatCount> readers{};
    // Marks filled slots, so the duplicate check does not rely on the reader pointers themselves.
    std::array<bool, kFormatCount> placed{};
};

constexpr ReaderTable table_of(std::initializer_list<const Reader*> list) {
    ReaderTable table;
    for (const Reader* reader : list) {
        // The format's enum value is the slot; it must be below kFormatCount for the constant
        // evaluation to succeed.
        const auto at = static_cast<size_t>(reader->format);
        if (table.placed[at]) throw "two readers for one format";
        table.readers[at] = reader;
        table.placed[at] = true;
    }
    return table;
}

constexpr ReaderTable kTable = table_of({
    &bank_accounts::hdfc::kReader,  &bank_accounts::icici::kReader, &bank_accounts::sbi::kReader,
    &bank_accounts::bob::kReader,   &bank_accounts::axis::kReader,  &credit_cards::hdfc::kReader,
    &credit_cards::icici::kReader,  &credit_cards::axis::kReader,   &mutual_funds::cams::kReader,
    &intl_stocks::ibkr::kReader,    &reference_rates::sbi_forex_card::kReader,
});

}  // namespace

// A format missing from the list above gets the null the table was value-initialised with.
const Reader* reader_of(Format format) { return kTable.readers[static_cast<size_t>(format)]; }

}  // namespace kavlo
