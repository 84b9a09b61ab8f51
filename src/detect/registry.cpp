/*
 * Holds one published row per format in a table indexed by the Format value, and maps a format to
 * its row, id and category name, and an id back to its format. FormatInfo::from indexes kRows
 * directly, so the rows must stay in the enum's declaration order and number kFormatCount.
 * formats() hands out pointers into this static table, sorted for listing. Each row lists the
 * containers the format may arrive in, and a rank that orders probe answers of equal strength when
 * the file-name hint does not decide, lower first: with two weak answers and no hint, rank 10 goes
 * before 11.
 */
#include "detect/registry.h"

#include <algorithm>

namespace kavlo {

namespace {

using C = Container;
// Container lists shared by the rows; to_json publishes them in the order written here, so
// kWorkbook lists OLE2 before zip and kZipFirst the reverse.
constexpr Container kWorkbook[] = {C::Ole2, C::Zip};
constexpr Container kZipFirst[] = {C::Zip, C::Ole2};
constexpr Container kCardIcici[] = {C::Zip, C::Ole2, C::Text};
constexpr Container kPdf[] = {C::Pdf};
constexpr Container kText[] = {C::Text};


// A format whose reader is not in this build says so here; its probe never runs and a caller
// who states it gets "format_not_enabled".
const FormatInfo kRows[kFormatCount] = {
    {"ba-hdfc", Category::BankAccount, "HDFC Bank", "xls", false, "https://netbanking.hdfcbank.com/netbanking/",
     "Home \u2192 Get Statement \u2192 select account \u2192 time period, Type: Excel \u2192 Download", kWorkbook,
     true, 10},
    {"ba-icici", Category::BankAccount, "ICICI Bank", "xls", false,
     "https://infinity.icicibank.com/corp/AuthenticationController?FORMSGROUP_ID__=AuthenticationFG&__START_TRAN_FLAG__=Y&FG_BUTTONS__=LOAD&ACTION.LOAD=Y&AuthenticationFG.LOGIN_FLAG=1&BANK_ID=ICI",
     "Overview \u2192 View Statement \u2192 Select Account \u2192 Download/Email Statement \u2192 Statement Period & "
     "Format: XLS \u2192 Download Statement",
     kWorkbook, true, 11},
    {"ba-sbi", Category::BankAccount, "State Bank of India", "pdf", true, "https://retail.onlinesbi.sbi/retail/login.htm",
     "Overview \u2192 View Accounts \u2192 Select Account \u2192 Statements \u2192 Select Duration, Format: PDF \u2192 "
     "Download",
     kPdf, true, 12},
    {"ba-bob", Category::BankAccount, "Bank of Baroda", "xls", false, "https://feba.bobibanking.com/corp/BankAwayRetail/",
     "Account \u2192 Operative Account \u2192 Generate Account Statement \u2192 Search Transaction to filter \u2192 "
     "Download XLS",
     kWorkbook, true, 13},
    {"ba-axis", Category::BankAccount, "Axis Bank", "xls", false, "https://omni.axisbank.co.in/axisretailbanking/",
     "Accounts \u2192 Account Statement \u2192 choose period \u2192 Download as XLS", kWorkbook, true, 14},
    {"cc-hdfc", Category::CreditCard, "HDFC Bank", "xls", false, "https://netbanking.hdfcbank.com/netbanking/",
     "Home \u2192 Cards \u2192 select card \u2192 Get Statement \u2192 Past Statement, time period, Format: Excel "
     "\u2192 Download",
     kWorkbook, true, 20},
    {"cc-icici", Category::CreditCard, "ICICI Bank", "xls", false,
     "https://infinity.icicibank.com/corp/AuthenticationController?FORMSGROUP_ID__=AuthenticationFG&__START_TRAN_FLAG__=Y&FG_BUTTONS__=LOAD&ACTION.LOAD=Y&AuthenticationFG.LOGIN_FLAG=1&BANK_ID=ICI",
     "Cards \u2192 Credit Card \u2192 Select Card \u2192 Statements \u2192 Select Past, XLS \u2192 Download", kCardIcici,
     true, 21},
    {"cc-axis", Category::CreditCard, "Axis Bank", "xlsx", false, "https://omni.axisbank.co.in/axisretailbanking/",
     "Dashboard \u2192 Credit Card \u2192 Get Statement \u2192 time period, Type: XLS \u2192 Download Statement",
     kZipFirst, true, 22},
    {"mf-cams", Category::MutualFunds, "CAMS", "pdf", true,
     "https://www.camsonline.com/Investors/Statements/Consolidated-Account-Statement",
     "Statement Type \u2192 Time Period \u2192 Folio Listing \u2192 your email and a password you choose \u2192 "
     "Submit; arrives by email as a PDF locked with that password",
     kPdf, true, 30},
    {"is-ibkr", Category::IntlStocks, "Interactive Brokers", "csv", false, "https://www.interactivebrokers.com/",
     "Performance & Reports \u2192 Statements \u2192 Activity Statement \u2192 Select Period \u2192 Download CSV", kText,
     true, 40},
    {"rt-sbi-forex-card", Category::ReferenceRates, "State Bank of India", "pdf", false,
     "https://sbi.co.in/documents/16012/1400784/FOREX_CARD_RATES.pdf",
     "Published openly, no sign-in: the link is the sheet for the current banking day and is replaced each morning",
     kPdf, true, 50},
};

}  // namespace

// The return after the switch is reached only by a value outside the enum, which then reads as the
// first category's name.
std::string_view category_name(Category c) {
    switch (c) {
        case Category::BankAccount: return "bank_account";
        case Category::CreditCard: return "credit_card";
        case Category::MutualFunds: return "mutual_funds";
        case Category::IntlStocks: return "intl_stocks";
        case Category::ReferenceRates: return "reference_rates";
    }
    return "bank_account";
}

// This indexes by the enum's underlying value: the first enumerator is 0 and reads kRows[0]. A row
// moved out of declaration order would therefore describe the wrong format.
const FormatInfo& FormatInfo::from(Format f) { return kRows[static_cast<size_t>(f)]; }

std::string_view format_id(Format f) { return FormatInfo::from(f).id; }

// A linear walk over all the formats that compares ids byte for byte; an unknown id, or one with
// different case, gives nullopt.
std::optional<Format> format_from_id(std::string_view id) {
    for (Format f : kAllFormats)
        if (format_id(f) == id) return f;
    return std::nullopt;
}

// Every field except rank is published; the containers become their names, in row order.
Json FormatInfo::to_json() const {
    Json containers_json = Json::array();
    for (Container c : containers) containers_json.push_back(container_name(c));
    return Json{
        {"id", id},
        {"category", category_name(category)},
        {"institution", institution},
        {"extension", extension},
        {"password_protected", password_protected},
        {"download_url", download_url},
        {"download_path", download_path},
        {"containers", std::move(containers_json)},
        {"enabled", enabled},
    };
}

// The pointers point into the static table and stay valid for the whole program. Category compares
// by enumerator value, so bank-account rows come before credit-card rows whatever their names;
// institution and id compare as bytes. Since ids are distinct, no two keys tie and the order is
// fully fixed.
std::vector<const FormatInfo*> formats() {
    std::vector<const FormatInfo*> rows;
    for (const auto& row : kRows) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const FormatInfo* a, const FormatInfo* b) {
        if (a->category != b->category) return a->category < b->category;
        if (a->institution != b->institution) return a->institution < b->institution;
        return a->id < b->id;
    });
    return rows;
}

}  // namespace kavlo
