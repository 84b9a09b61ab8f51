// Routes a format to its reader. A format whose reader is not in this build has no case here
// and its registry row says so.
#include "bank_accounts/axis.h"
#include "bank_accounts/bob.h"
#include "bank_accounts/hdfc.h"
#include "bank_accounts/icici.h"
#include "bank_accounts/sbi.h"
#include "credit_cards/axis.h"
#include "credit_cards/hdfc.h"
#include "credit_cards/icici.h"
#include "detect/resolve.h"
#include "intl_stocks/ibkr.h"
#include "mutual_funds/cams.h"
#include "reference_rates/sbi_forex_card/sbi_forex_card.h"

namespace kavlo {

// Every enumerator of Format has a case here; default answers no for any other value.
ProbeAnswer dispatch_probe(Format format, Decoded& decoded) {
    switch (format) {
        // Each case calls its reader's probe with the same shared Decoded, so any view of the file
        // that one probe has built is there for the next.
        case Format::BaHdfc: return bank_accounts::hdfc::probe(decoded);
        case Format::BaIcici: return bank_accounts::icici::probe(decoded);
        case Format::BaSbi: return bank_accounts::sbi::probe(decoded);
        case Format::BaBob: return bank_accounts::bob::probe(decoded);
        case Format::BaAxis: return bank_accounts::axis::probe(decoded);
        case Format::CcHdfc: return credit_cards::hdfc::probe(decoded);
        case Format::CcIcici: return credit_cards::icici::probe(decoded);
        case Format::CcAxis: return credit_cards::axis::probe(decoded);
        case Format::MfCams: return mutual_funds::cams::probe(decoded);
        case Format::IsIbkr: return intl_stocks::ibkr::probe(decoded);
        case Format::RtSbiForexCard: return reference_rates::sbi_forex_card::probe(decoded);
        default: return ProbeAnswer::no();
    }
}

// Each enabled format parses through its reader. Most readers take the decoded file and the whole
// request, while two of them take narrower inputs.
Result<Parsed> dispatch_parse(Format format, Decoded& decoded, const ParseRequest& request) {
    switch (format) {
        case Format::BaHdfc: return bank_accounts::hdfc::parse_decoded(decoded, request);
        case Format::BaIcici: return bank_accounts::icici::parse_decoded(decoded, request);
        // This reader takes only the file name from the request.
        case Format::BaSbi: return bank_accounts::sbi::parse_decoded(decoded, request.filename);
        case Format::BaBob: return bank_accounts::bob::parse_decoded(decoded, request);
        case Format::BaAxis: return bank_accounts::axis::parse_decoded(decoded, request);
        case Format::CcHdfc: return credit_cards::hdfc::parse_decoded(decoded, request);
        case Format::CcIcici: return credit_cards::icici::parse_decoded(decoded, request);
        case Format::CcAxis: return credit_cards::axis::parse_decoded(decoded, request);
        case Format::MfCams: return mutual_funds::cams::parse_decoded(decoded, request);
        // This reader works on the raw bytes, not on any decoded view of them.
        case Format::IsIbkr: return intl_stocks::ibkr::parse_decoded(decoded.bytes());
        case Format::RtSbiForexCard: return reference_rates::sbi_forex_card::parse_decoded(decoded, request);
        // Any value without a case is reported by its registry id as a format that is not enabled.
        default: return KavloError::format_not_enabled(std::string(format_id(format)));
    }
}

}  // namespace kavlo
