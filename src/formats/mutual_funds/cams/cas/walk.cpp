/*
 * Drives the reading of a whole statement. CasWalk::page removes blank table rows and reads the
 * investor block from page 1. When page 1 carries the summary title, every line goes to a
 * SummaryTable instead. Otherwise it finds the page's table headings first and passes each
 * remaining line, with its heading columns, to Walk. Walk moves through Idle, PortfolioSummary,
 * SchemeHeader and SchemeTransactions: a folio line opens a header, the opening balance label
 * turns the gathered header lines into a holding, and the closing balance line parses the
 * collected table lines into transactions. All results accumulate in the shared CasContext, which
 * finish() hands to assemble_account.
 */
#include "formats/mutual_funds/cams/cas/walk.h"

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/mutual_funds/cams/cas/assembly.h"
#include "formats/mutual_funds/cams/cas/blank_rows.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"
#include "formats/mutual_funds/cams/cas/closing.h"
#include "formats/mutual_funds/cams/cas/context.h"
#include "formats/mutual_funds/cams/cas/investor.h"
#include "formats/mutual_funds/cams/cas/scheme_header.h"
#include "formats/mutual_funds/cams/cas/summary_checks.h"
#include "formats/mutual_funds/cams/cas/summary_table.h"
#include "formats/mutual_funds/cams/cas/transactions.h"

namespace kavlo::mutual_funds::cas {

namespace {

// The first fourteen digits after an underscore are read as ddmmyyyyHHMMSS local Indian time and
// converted to UTC; any further digits are ignored.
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
    // Exactly one " to " is allowed, and both of its sides must start with a date; otherwise the
    // line is not a period line.
    const size_t at = lower.find(" to ");
    if (at == std::string_view::npos || lower.find(" to ", at + 4) != std::string_view::npos) return std::nullopt;
    if (!starts_with_statement_date(trim(lower.substr(0, at))) || !starts_with_statement_date(trim(lower.substr(at + 4))))
        return std::nullopt;
    // The halves are cut at the separator found in the original-case text, and the 4 skips the
    // separator itself.
    const size_t separator = find_to_separator(text);
    if (separator == std::string_view::npos) return std::nullopt;
    return StatementPeriod{parse_indian_date(text.substr(0, separator)), parse_indian_date(text.substr(separator + 4))};
}

// Where a line's opening balance label stands: "Opening Unit Balance: 100.000" on a line of its
// own, or "Opening Unit  Balance" far to the right of the scheme's header line, its figure
// further right still.
struct OpeningLabel {
    size_t start = 0;
    size_t end = 0;
};

std::optional<OpeningLabel> find_opening_label(std::string_view text) {
    // The match is case-insensitive, allows any run of spaces between the words and takes an
    // optional colon, so the label's end is where the figure's text begins.
    static const RE2 label("((?i)opening\\s+unit\\s+balance\\b\\s*:?)");
    re2::StringPiece found;
    if (!RE2::PartialMatch(text, label, &found)) return std::nullopt;
    // The offset comes from pointer arithmetic, which works because the captured piece points into
    // `text` itself.
    const size_t start = static_cast<size_t>(found.data() - text.data());
    return OpeningLabel{start, start + found.size()};
}

bool ends_with_amc_word(std::string_view lower) {
    return lower.ends_with(" mutual fund") || lower.ends_with(" mf") || lower.ends_with(" fund house");
}

class Walk {
public:
    explicit Walk(CasContext& context) : context_(context) {}

    // `heading` is the table's columns when the line is (the middle of) a table heading.
    void line(const pdf::Line& line, const std::optional<std::vector<CasColumn>>& heading) {
        // Columns stay in the context until the next heading, so a table continuing onto a later
        // page keeps the last heading seen.
        if (heading) context_.columns = heading;
        const std::string_view text = trim(line.text);
        if (text.empty()) return;
        const std::string lower = to_lower(text);
        // The period is taken from the first line that reads as one, and is never replaced.
        if (!context_.period) context_.period = read_period(text, lower);
        if (lower == "portfolio summary") {
            state_ = PortfolioSummary{};
            return;
        }
        // A fund-house line is remembered for the scheme headers that follow, except inside the
        // portfolio summary, where such names are rows.
        if (ends_with_amc_word(lower) && !std::holds_alternative<PortfolioSummary>(state_))
            context_.amc = std::string(text);
        // The folio test runs before the state dispatch, so a folio line interrupts any state,
        // including the summary and an open scheme.
        if (folio_line(text)) return;

        if (std::holds_alternative<PortfolioSummary>(state_)) {
            summary_row(text, lower);
        } else if (auto* header = std::get_if<SchemeHeader>(&state_)) {
            if (const auto label = find_opening_label(text)) {
                // When the label sits on the header line, the text before it stays a header line
                // and the text after it holds the figure.
                if (label->start > 0) header->header_lines.push_back(header_part(line, text.substr(0, label->start)));
                open_scheme(*header, line, text.substr(label->end));
            } else {
                header->header_lines.push_back(line);
            }
        } else if (auto* scheme = std::get_if<SchemeTransactions>(&state_)) {
            // Repeated "Folio No" lines and heading lines are kept out of the table lines.
            if (starts_with(lower, "closing unit balance:"))
                close_scheme(*scheme, text);
            else if (!starts_with(lower, "folio no") && !heading)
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
        // PAN is taken only from the first folio line that has one, while KYC and PAN-KYC follow
        // the latest folio line.
        if (!context_.pan && RE2::PartialMatch(text, pan_pattern, &captured)) context_.pan = captured;
        if (RE2::PartialMatch(text, kyc_pattern, &captured)) context_.kyc = captured;
        if (RE2::PartialMatch(text, pan_kyc_pattern, &captured)) context_.pan_kyc = captured;
        state_ = SchemeHeader{std::move(*folio), {}};
        return true;
    }

    void summary_row(std::string_view text, std::string_view lower) {
        // A total line ends the summary even when its figures do not read.
        const bool total = starts_with(lower, "total ");
        if (total) state_ = Idle{};
        const auto tokens = split_whitespace(text);
        // A row needs a name and two figures; the last two tokens are the cost and the market
        // value.
        if (tokens.size() < 3) return;
        const auto cost = read_grouped_decimal(tokens[tokens.size() - 2]);
        const auto market = read_grouped_decimal(tokens.back());
        if (!cost || !market) return;
        if (total) {
            context_.printed_summary[std::string(kTotalPortfolio)] = {*cost, *market};
            return;
        }
        std::string name;
        // The name is every token but the last two; e.g. "Example Mutual Fund 1,00,000.00
        // 1,20,000.00" gives the name "Example Mutual Fund".
        for (size_t i = 0; i + 2 < tokens.size(); ++i) {
            if (i > 0) name += ' ';
            name += tokens[i];
        }
        const std::string lower_name = to_lower(name);
        // Only names holding one of these words as a substring are recorded, which keeps heading
        // and other lines out of the printed summary.
        for (const char* word : {"mutual", "fund", "mf", "amc"}) {
            if (contains(lower_name, word)) {
                context_.printed_summary[name] = {*cost, *market};
                return;
            }
        }
    }

    // The part of a line before its opening balance label, as a header line of its own.
    static pdf::Line header_part(const pdf::Line& line, std::string_view before) {
        pdf::Line part = line;
        part.text = std::string(trim(before));
        return part;
    }

    // `figure` is the line's text after its label.
    void open_scheme(SchemeHeader& header, const pdf::Line& line, std::string_view figure) {
        std::vector<std::string> texts;
        texts.reserve(header.header_lines.size());
        for (const pdf::Line& h : header.header_lines) texts.push_back(h.text);
        // The AMC is the latest fund-house line seen, and an unreadable opening figure leaves the
        // opening balance at its default.
        MfHolding holding = parse_scheme_header(header.folio, context_.amc, texts);
        const auto tokens = split_whitespace(figure);
        if (!tokens.empty())
            if (auto opening = read_grouped_decimal(tokens.front())) holding.kavlo->opening_balance = *opening;
        holding.kavlo->kyc = context_.kyc;
        holding.kavlo->pan_kyc = context_.pan_kyc;
        // The opening balance line becomes the first table line, as parse_transactions expects.
        state_ = SchemeTransactions{{line}, std::move(holding)};
    }

    void close_scheme(SchemeTransactions& scheme, std::string_view text) {
        MfHolding& holding = scheme.holding;
        std::vector<MfTransaction> transactions =
            parse_transactions(holding, scheme.lines, context_.columns, context_.report);
        add_period_totals(holding, transactions);
        apply_closing_line(holding, text);
        // Transactions go into the context's own list, apart from the holding they belong to.
        for (MfTransaction& t : transactions) context_.transactions.push_back(std::move(t));
        context_.holdings.push_back(holding);
        std::string folio = holding.folio_no.value_or("");
        // Going back to a header of the same folio lets the next scheme of that folio open without
        // a fresh folio line.
        state_ = SchemeHeader{std::move(folio), {}};
    }

    CasContext& context_;
    ParserState state_ = Idle{};
};

}  // namespace

struct CasWalk::State {
    CasContext context;
    // `context` is declared before `walk`, so it is constructed before Walk binds a reference to
    // it.
    Walk walk{context};
    bool first_page = true;
    // Present when page 1 names the statement a consolidated account summary: holdings only.
    std::optional<SummaryTable> summary;
};

namespace {

bool is_summary_statement(const std::vector<pdf::Line>& page1) {
    for (const pdf::Line& line : page1)
        if (is_summary_title(to_lower(line.text))) return true;
    return false;
}

// A page's table headings, found before its lines are walked so that the lines of a heading
// band are taken together: each line's columns when it is a heading or the middle of a band,
// and the band's other lines, which are skipped.
struct PageHeadings {
    std::vector<std::optional<std::vector<CasColumn>>> columns;
    std::vector<bool> skipped;
};

PageHeadings find_headings(const std::vector<pdf::Line>& lines) {
    // Both vectors run parallel to `lines`.
    PageHeadings found{std::vector<std::optional<std::vector<CasColumn>>>(lines.size()),
                       std::vector<bool>(lines.size(), false)};
    for (size_t i = 0; i < lines.size(); ++i) {
        // A single-line heading is tested first, and the assignment inside the condition stores
        // its columns; a line already marked as part of an earlier band is not tested.
        if (found.skipped[i] || (found.columns[i] = detect_columns(lines[i]))) continue;
        std::optional<HeadingBand> band = detect_heading_band(lines, i);
        if (!band) continue;
        found.columns[i] = std::move(band->columns);
        // The whole page is scanned before any line is walked, so a band can also mark lines
        // before `i` as skipped.
        for (size_t k = band->first; k <= band->last; ++k) found.skipped[k] = k != i;
    }
    return found;
}

}  // namespace

CasWalk::CasWalk(const std::optional<std::string>& file_name) : state_(std::make_unique<State>()) {
    KavloRecordCommon& kavlo = ensure_kavlo_common(state_->context.account);
    // The flag records that the generation time was taken from the file name rather than from the
    // statement's text.
    if (const auto generated = generated_date_from(file_name)) {
        kavlo.generated_date = *generated;
        kavlo.generated_date_derived = true;
    }
}

CasWalk::~CasWalk() = default;

void CasWalk::page(std::vector<pdf::Line> lines) {
    drop_blank_table_rows(lines);
    if (state_->first_page) {
        state_->context.investor = read_investor_block(lines);
        if (is_summary_statement(lines)) state_->summary.emplace();
    }
    state_->first_page = false;
    // For a summary statement Walk never sees a line, so no scheme headers or transactions are
    // read.
    if (state_->summary) {
        for (const pdf::Line& line : lines) state_->summary->line(line);
        return;
    }
    const PageHeadings headings = find_headings(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!headings.skipped[i]) state_->walk.line(lines[i], headings.columns[i]);
}

CasResult CasWalk::finish() {
    CasContext& context = state_->context;
    if (state_->summary) {
        // The summary's holdings replace the context's holdings, and their market values are
        // checked against the printed total.
        context.holdings = state_->summary->holdings();
        add_holding_value_checks(context.holdings, state_->summary->printed_total(), context.report);
    }
    assemble_account(context);
    return {std::move(context.account), std::move(context.report)};
}

}  // namespace kavlo::mutual_funds::cas
