/*
 * The container picks the reader: text goes to the CSV reader (probe text to probe, raw bytes to
 * parse), anything else to the workbook reader.
 */
#include "credit_cards/icici.h"

#include "credit_cards/icici_csv.h"
#include "credit_cards/icici_workbook.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe(Decoded& decoded) {
    if (decoded.container() == Container::Text) return probe_csv(decoded.probe_text());
    return probe_workbook(decoded);
}

Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request) {
    if (decoded.container() == Container::Text) return parse_csv(decoded.bytes());
    return parse_workbook(decoded, request.filename);
}

}  // namespace kavlo::credit_cards::icici
