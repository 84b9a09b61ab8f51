/*
 * Dispatches ICICI probing and parsing by container. Text goes to the CSV reader, and any other
 * container goes to the workbook reader, which also receives the request's file name.
 */
#include "formats/credit_cards/icici/reader.h"

#include "formats/credit_cards/icici/csv_export.h"
#include "formats/credit_cards/icici/workbook_export.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe(Decoded& decoded) {
    if (decoded.container() == Container::Text) return probe_csv(decoded.probe_text());
    return probe_workbook(decoded);
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    if (decoded.container() == Container::Text) return parse_csv(decoded.bytes());
    return parse_workbook(decoded, request.filename);
}

}  // namespace kavlo::credit_cards::icici
