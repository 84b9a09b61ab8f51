// Routes a format to its reader. A format whose reader is not in this build has no case here
// and its registry row says so.
#include "bank_accounts/hdfc.h"
#include "bank_accounts/icici.h"
#include "detect/resolve.h"
#include "reference_rates/sbi_forex_card/sbi_forex_card.h"

namespace kavlo {

ProbeAnswer dispatch_probe(Format format, Decoded& decoded) {
    switch (format) {
        case Format::BaHdfc: return bank_accounts::hdfc::probe(decoded);
        case Format::BaIcici: return bank_accounts::icici::probe(decoded);
        case Format::RtSbiForexCard: return reference_rates::sbi_forex_card::probe(decoded);
        default: (void)decoded; return ProbeAnswer::no();
    }
}

Result<Parsed> dispatch_parse(Format format, Decoded& decoded, const ParseRequest& request) {
    switch (format) {
        case Format::BaHdfc: return bank_accounts::hdfc::parse_decoded(decoded, request);
        case Format::BaIcici: return bank_accounts::icici::parse_decoded(decoded, request);
        case Format::RtSbiForexCard: return reference_rates::sbi_forex_card::parse_decoded(decoded, request);
        default:
            (void)decoded;
            (void)request;
            return KavloError::format_not_enabled(std::string(format_id(format)));
    }
}

}  // namespace kavlo
