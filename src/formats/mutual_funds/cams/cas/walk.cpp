#include "formats/mutual_funds/cams/cas/walk.h"

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/mutual_funds/cams/cas/assembly.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"
#include "formats/mutual_funds/cams/cas/closing.h"
#include "formats/mutual_funds/cams/cas/context.h"
#include "formats/mutual_funds/cams/cas/investor.h"
#include "formats/mutual_funds/cams/cas/scheme_header.h"
#include "formats/mutual_funds/cams/cas/transactions.h"

namespace kavlo::mutual_funds::cas {

namespace {

std::optional<DateTime> generated_date_from(const std::optional<std::string>& file_name) {
    static const RE2 stamp("_(\\d{14})\\d*");
    std::string digits;
    if (!file_name || !RE2::PartialMatch(*file_name, stamp, &digits)) return std::nullopt;
    const auto local = parse_local_date_time(digits, "%d%m%Y%H%M%S");
    if (!local) return std::nullopt;
    return ist_to_utc(*local);
}

// "01-Oct-2024 To 31-Dec-2024": both sides day-first dates.
std::optional<StatementPeriod> read_period(std::string_view text, std::string_view lower) {
    const size_t at = lower.find(" to ");
    if (at == std::string_view::npos || lower.find(" to ", at + 4) != std::string_view::npos) return std::nullopt;
    if (!starts_with_statement_date(trim(lower.substr(0, at))) || !starts_with_statement_date(trim(lower.substr(at + 4))))
        return std::nullopt;
    const size_t separator = find_to_separator(text);
    if (separator == std::string_view::npos) return std::nullopt;
    return StatementPeriod{parse_indian_date(text.substr(0, separator)), parse_indian_date(text.substr(separator + 4))};
}

bool ends_with_amc_word(std::string_view lower) {
    return lower.ends_with(" mutual fund") || lower.ends_with(" mf") || lower.ends_with(" fund house");
}

class Walk {
public:
    explicit Walk(CasContext& context) : context_(context) {}

    void line(const pdf::Line& line) {
        const auto columns = detect_columns(line);
        if (columns) context_.columns = columns;
        const std::string_view text = trim(line.text);
        if (text.empty()) return;
        const std::string lower = to_lower(text);
        if (!context_.period) context_.period = read_period(text, lower);
        if (lower == "portfolio summary") {
            state_ = PortfolioSummary{};
            return;
        }
        if (ends_with_amc_word(lower) && !std::holds_alternative<PortfolioSummary>(state_))
            context_.amc = std::string(text);
        if (folio_line(text)) return;

        if (std::holds_alternative<PortfolioSummary>(state_)) {
            summary_row(text, lower);
        } else if (auto* header = std::get_if<SchemeHeader>(&state_)) {
            if (starts_with(lower, "opening unit balance:"))
                open_scheme(*header, line, text);
            else
                header->header_lines.push_back(line);
        } else if (auto* scheme = std::get_if<SchemeTransactions>(&state_)) {
            if (starts_with(lower, "closing unit balance:"))
                close_scheme(*scheme, text);
            else if (!starts_with(lower, "folio no") && !columns)
                scheme->lines.push_back(line);
        }
    }

private:
    // A folio line opens a new folio; a scheme left open before it is dropped.
    bool folio_line(std::string_view text) {
        static const RE2 pan_pattern("(?i)PAN\\s*:\\s*([A-Z]{5}\\d{4}[A-Z])");
        static const RE2 kyc_pattern("(?i)KYC\\s*:\\s*(\\S+(?:\\s+OK)?)");
        static const RE2 pan_kyc_pattern("(?i)PAN\\s*:\\s*(OK)");
        std::optional<std::string> folio = read_folio_number(text);
        if (!folio) return false;
        std::string captured;
        if (!context_.pan && RE2::PartialMatch(text, pan_pattern, &captured)) context_.pan = captured;
        if (RE2::PartialMatch(text, kyc_pattern, &captured)) context_.kyc = captured;
        if (RE2::PartialMatch(text, pan_kyc_pattern, &captured)) context_.pan_kyc = captured;
        state_ = SchemeHeader{std::move(*folio), {}};
        return true;
    }

    void summary_row(std::string_view text, std::string_view lower) {
        const bool total = starts_with(lower, "total ");
        if (total) state_ = Idle{};
        const auto tokens = split_whitespace(text);
        if (tokens.size() < 3) return;
        const auto cost = read_grouped_decimal(tokens[tokens.size() - 2]);
        const auto market = read_grouped_decimal(tokens.back());
        if (!cost || !market) return;
        if (total) {
            context_.printed_summary[std::string(kTotalPortfolio)] = {*cost, *market};
            return;
        }
        std::string name;
        for (size_t i = 0; i + 2 < tokens.size(); ++i) {
            if (i > 0) name += ' ';
            name += tokens[i];
        }
        const std::string lower_name = to_lower(name);
        for (const char* word : {"mutual", "fund", "mf", "amc"}) {
            if (contains(lower_name, word)) {
                context_.printed_summary[name] = {*cost, *market};
                return;
            }
        }
    }

    void open_scheme(SchemeHeader& header, const pdf::Line& line, std::string_view text) {
        std::vector<std::string> texts;
        texts.reserve(header.header_lines.size());
        for (const pdf::Line& h : header.header_lines) texts.push_back(h.text);
        MfHolding holding = parse_scheme_header(header.folio, context_.amc, texts);
        const auto tokens = split_whitespace(text);
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (to_lower(tokens[i]) != "balance:") continue;
            if (i + 1 < tokens.size())
                if (auto opening = read_grouped_decimal(tokens[i + 1])) holding.kavlo->opening_balance = *opening;
            break;
        }
        holding.kavlo->kyc = context_.kyc;
        holding.kavlo->pan_kyc = context_.pan_kyc;
        state_ = SchemeTransactions{{line}, std::move(holding)};
    }

    void close_scheme(SchemeTransactions& scheme, std::string_view text) {
        MfHolding& holding = scheme.holding;
        std::vector<MfTransaction> transactions =
            parse_transactions(holding, scheme.lines, context_.columns, context_.report);
        add_period_totals(holding, transactions);
        apply_closing_line(holding, text);
        for (MfTransaction& t : transactions) context_.transactions.push_back(std::move(t));
        context_.holdings.push_back(holding);
        std::string folio = holding.folio_no.value_or("");
        state_ = SchemeHeader{std::move(folio), {}};
    }

    CasContext& context_;
    ParserState state_ = Idle{};
};

}  // namespace

CasResult parse_cas_lines(const std::vector<std::vector<pdf::Line>>& pages, const std::optional<std::string>& file_name) {
    CasContext context;
    KavloRecordCommon& kavlo = ensure_kavlo_common(context.account);
    if (const auto generated = generated_date_from(file_name)) {
        kavlo.generated_date = *generated;
        kavlo.generated_date_derived = true;
    }
    if (!pages.empty()) context.investor = read_investor_block(pages.front());

    Walk walk(context);
    for (const auto& page : pages)
        for (const pdf::Line& line : page) walk.line(line);

    assemble_account(context);
    return {std::move(context.account), std::move(context.report)};
}

}  // namespace kavlo::mutual_funds::cas
