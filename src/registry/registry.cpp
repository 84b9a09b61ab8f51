/*
 * Holds one fixed row of facts for every format: file extension, password protection, where and
 * how the user downloads it, which containers it may arrive in and its probe rank. kRows is
 * indexed by the format's enum value, so from() is a direct lookup and the rows must stay in
 * Format's order. enabled() asks the reader table whether the format's reader is built in.
 * formats() hands out pointers to the rows in a stable display order.
 */
#include "registry/registry.h"

#include <algorithm>

#include "registry/readers.h"

namespace kavlo {

namespace {

using C = Container;
// Container lists that rows refer to through spans; they are static arrays, so those spans stay
// valid for the life of the program.
constexpr Container kWorkbook[] = {C::Ole2, C::Zip};
// Banks whose text download holds the cells of their Excel one.
constexpr Container kWorkbookOrText[] = {C::Ole2, C::Zip, C::Text};
// Holds the same two containers as kWorkbook with zip listed first; accepts() ignores order, so
// for it the two lists match.
constexpr Container kZipFirst[] = {C::Zip, C::Ole2};
// Like kWorkbookOrText but with zip first; only one row uses it.
constexpr Container kCardIcici[] = {C::Zip, C::Ole2, C::Text};
constexpr Container kPdf[] = {C::Pdf};
constexpr Container kPdfOrWorkbook[] = {C::Pdf, C::Ole2, C::Zip};
constexpr Container kText[] = {C::Text};

// One row per format in Format's order, since from() indexes by enum value. Ranks step by tens per
// category. When two probes have equal strength, the lower rank wins: a format ranked 10 is taken
// over one ranked 12.
constexpr FormatInfo kRows[kFormatCount] = {
    {Format::BaHdfc, "xls", false, "https://netbanking.hdfcbank.com/netbanking/",
     "Home \u2192 Get Statement \u2192 select account \u2192 time period, Type: Excel \u2192 Download", kWorkbookOrText,
     10},
    {Format::BaIcici, "xls", false,
     "https://infinity.icicibank.com/corp/AuthenticationController?FORMSGROUP_ID__=AuthenticationFG&__START_TRAN_FLAG__=Y&FG_BUTTONS__=LOAD&ACTION.LOAD=Y&AuthenticationFG.LOGIN_FLAG=1&BANK_ID=ICI",
     "Overview \u2192 View Statement \u2192 Select Account \u2192 Download/Email Statement \u2192 Statement Period & "
     "Format: XLS \u2192 Download Statement",
     kWorkbook, 11},
    {Format::BaSbi, "pdf", true, "https://retail.onlinesbi.sbi/retail/login.htm",
     "Overview \u2192 View Accounts \u2192 Select Account \u2192 Statements \u2192 Select Duration, Format: PDF \u2192 "
     "Download",
     kPdfOrWorkbook, 12},
    {Format::BaBob, "xls", false, "https://feba.bobibanking.com/corp/BankAwayRetail/",
     "Account \u2192 Operative Account \u2192 Generate Account Statement \u2192 Search Transaction to filter \u2192 "
     "Download XLS",
     kWorkbookOrText, 13},
    {Format::BaAxis, "xls", false, "https://omni.axisbank.co.in/axisretailbanking/",
     "Accounts \u2192 Account Statement \u2192 choose period \u2192 Download as XLS", kWorkbook, 14},
    {Format::CcHdfc, "xls", false, "https://netbanking.hdfcbank.com/netbanking/",
     "Home \u2192 Cards \u2192 select card \u2192 Get Statement \u2192 Past Statement, time period, Format: Excel "
     "\u2192 Download",
     kWorkbook, 20},
    {Format::CcIcici, "xls", false,
     "https://infinity.icicibank.com/corp/AuthenticationController?FORMSGROUP_ID__=AuthenticationFG&__START_TRAN_FLAG__=Y&FG_BUTTONS__=LOAD&ACTION.LOAD=Y&AuthenticationFG.LOGIN_FLAG=1&BANK_ID=ICI",
     "Cards \u2192 Credit Card \u2192 Select Card \u2192 Statements \u2192 Select Past, XLS \u2192 Download", kCardIcici, 21},
    {Format::CcAxis, "xlsx", false, "https://omni.axisbank.co.in/axisretailbanking/",
     "Dashboard \u2192 Credit Card \u2192 Get Statement \u2192 time period, Type: XLS \u2192 Download Statement",
     kZipFirst, 22},
    {Format::MfCams, "pdf", true,
     "https://www.camsonline.com/Investors/Statements/Consolidated-Account-Statement",
     "Statement Type \u2192 Time Period \u2192 Folio Listing \u2192 your email and a password you choose \u2192 "
     "Submit; arrives by email as a PDF locked with that password",
     kPdf, 30},
    {Format::IsIbkr, "csv", false, "https://www.interactivebrokers.com/",
     "Performance & Reports \u2192 Statements \u2192 Activity Statement \u2192 Select Period \u2192 Download CSV", kText, 40},
    {Format::RtSbiForexCard, "pdf", false,
     "https://sbi.co.in/documents/16012/1400784/FOREX_CARD_RATES.pdf",
     "Published openly, no sign-in: the link is the sheet for the current banking day and is replaced each morning",
     kPdf, 50},
};

}  // namespace

// There is no bounds check, so f must be a valid Format below kFormatCount.
const FormatInfo& FormatInfo::from(Format f) { return kRows[static_cast<size_t>(f)]; }

// True only when the reader table holds a reader at this format's slot.
bool FormatInfo::enabled() const { return reader_of(format) != nullptr; }

// Linear search over a list of at most three containers; the order within the list does not change
// the answer.
bool FormatInfo::accepts(Container container) const {
    return std::find(containers.begin(), containers.end(), container) != containers.end();
}

// The pointers point into the static rows and stay valid for the life of the program.
std::vector<const FormatInfo*> formats() {
    std::vector<const FormatInfo*> rows;
    for (const auto& row : kRows) rows.push_back(&row);
    // Compares category, then institution, then identifier. For example, two rows that share a
    // category and an institution are ordered by identifier. stable_sort keeps enum order for any
    // rows that tie on all three keys.
    std::stable_sort(rows.begin(), rows.end(), [](const FormatInfo* a, const FormatInfo* b) {
        if (a->category() != b->category()) return a->category() < b->category();
        if (a->institution() != b->institution()) return a->institution() < b->institution();
        return a->id() < b->id();
    });
    return rows;
}

}  // namespace kavlo
