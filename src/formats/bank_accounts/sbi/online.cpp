#include "formats/bank_accounts/sbi/online.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "decode/pdf/line_grouping.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/bank_accounts/sbi/labelled_head.h"
#include "formats/bank_accounts/sbi/online_table.h"
#include "formats/bank_accounts/sbi/table.h"
#include "formats/common/pdf_pages.h"

namespace kavlo::bank_accounts::sbi {

namespace {

constexpr double kLineTolerance = 2.0;
constexpr double kHeadingBand = 12.0;  // the heading's wrapped captions lie within this of it
constexpr double kReach = 18.0;        // a wrapped line lies at most this far from the row's line next to it
constexpr double kLabelIndent = 20.0;  // a head line starting this far right of the labels has no label
// Labels that, two of them together, are State Bank of India's ("CIF" is its customer number).
constexpr std::string_view kAccountLabels[] = {"CIF NO", "IFS CODE", "IFSC CODE", "MICR CODE"};

struct PageLine {
    std::vector<Piece> pieces;
    std::string text;
    double y = 0;
};

class OnlineScan {
public:
    explicit OnlineScan(OnlineLayout layout) : layout_(layout) {}

    void page(const Chars& chars);
    bool heading_found() const { return columns_.has_value(); }

    LabelledHeadReader head;
    std::vector<TableRow> rows;  // in printed order

private:
    void head_line(const PageLine& line);
    // Older layout: cells are top-aligned, so a wrapped line belongs to the row above it, across
    // a page break too.
    void attach_below(std::vector<TableLine>& lines, double top);
    // Newer layout: cells are centred on the row's middle line, so a wrapped line belongs to the
    // nearest row on its page (the upper one on a tie).
    void attach_nearest(std::vector<TableLine>& lines);

    OnlineLayout layout_;
    std::optional<TableColumns> columns_;
    std::optional<double> label_x_;
    size_t page_ = 0;
};

void OnlineScan::page(const Chars& chars) {
    std::vector<PageLine> lines;
    for (pdf::Line& grouped : pdf::group_into_lines(chars, kLineTolerance)) {
        if (!std::isfinite(grouped.y)) continue;  // no position to read it by
        std::vector<Piece> pieces = pieces_of(grouped);
        if (!pieces.empty()) lines.push_back({std::move(pieces), std::move(grouped.text), grouped.y});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const PageLine& a, const PageLine& b) { return a.y < b.y; });
    const bool table_running = heading_found();
    std::optional<double> heading_y;
    for (const PageLine& line : lines) {
        if (auto columns = TableColumns::from_heading(line.pieces)) {
            columns_ = std::move(columns);
            heading_y = line.y;
            break;
        }
    }
    std::vector<TableLine> table;
    for (const PageLine& line : lines) {
        if (heading_y && std::fabs(line.y - *heading_y) <= kHeadingBand) continue;
        if (heading_y ? line.y > *heading_y : table_running) {
            table.push_back(table_line(line.pieces, *columns_, page_, line.y));
        } else if (!table_running) {
            head_line(line);
        }
    }
    if (layout_ == OnlineLayout::Older) {
        const double top = heading_y ? *heading_y + kHeadingBand : (table.empty() ? 0 : table.front().y);
        attach_below(table, top);
    } else {
        attach_nearest(table);
    }
    ++page_;
}

// "Label :value", "Label" and ":value", or "Label" and "value" without a colon, one pair or
// two side by side; a line that starts right of the labels continues the address.
void OnlineScan::head_line(const PageLine& line) {
    if (head.period(line.text)) return;
    const Piece& first = line.pieces.front();
    if (label_x_ && first.x0 > *label_x_ + kLabelIndent) {
        head.read("", line.text);
        return;
    }
    for (size_t start = 0; start < line.pieces.size();) {
        size_t end = start + 1;
        while (end < line.pieces.size() && !LabelledHeadReader::is_label(line.pieces[end].text)) ++end;
        const std::string& lead = line.pieces[start].text;
        const size_t colon = lead.find(':');
        const std::string label = lead.substr(0, colon);
        std::string value = colon == std::string::npos ? std::string() : lead.substr(colon + 1);
        for (size_t i = start + 1; i < end; ++i) value += " " + line.pieces[i].text;
        if (head.read(label, value) && !label_x_) label_x_ = first.x0;
        start = end;
    }
}

void OnlineScan::attach_below(std::vector<TableLine>& lines, double top) {
    double previous = top;
    for (TableLine& line : lines) {
        const double y = line.y;
        if (starts_row(line)) {
            rows.push_back({std::move(line), {}});
        } else if (rows.empty() || y - previous > kReach) {
            continue;
        } else {
            rows.back().wrapped.push_back(std::move(line));
        }
        previous = y;
    }
}

void OnlineScan::attach_nearest(std::vector<TableLine>& lines) {
    const size_t first = rows.size();
    std::vector<double> row_ys;
    for (const TableLine& line : lines) {
        if (!starts_row(line)) continue;
        row_ys.push_back(line.y);
        rows.push_back({line, {}});
    }
    for (TableLine& line : lines) {
        if (starts_row(line)) continue;
        const auto after = std::lower_bound(row_ys.begin(), row_ys.end(), line.y);
        std::optional<size_t> nearest;
        double distance = kReach;
        if (after != row_ys.begin() && line.y - *std::prev(after) <= distance) {
            nearest = static_cast<size_t>(std::prev(after) - row_ys.begin());
            distance = line.y - *std::prev(after);
        }
        if (after != row_ys.end() && (nearest ? *after - line.y < distance : *after - line.y <= distance))
            nearest = static_cast<size_t>(after - row_ys.begin());
        if (nearest) rows[first + *nearest].wrapped.push_back(std::move(line));
    }
}

}  // namespace

std::optional<OnlineLayout> online_layout_of(std::string_view upper_page1_text) {
    static const RE2 kOlder(R"(ACCOUNT STATEMENT FROM \d{1,2} [A-Z]{3} \d{4} TO)");
    static const RE2 kNewer(R"(SEARCH FOR \d{1,2} [A-Z]{3} \d{4} TO)");
    size_t labels = 0;
    for (std::string_view label : kAccountLabels) labels += contains(upper_page1_text, label) ? 1 : 0;
    if (labels < 2) return std::nullopt;
    const re2::StringPiece text(upper_page1_text.data(), upper_page1_text.size());
    if (RE2::PartialMatch(text, kOlder)) return OnlineLayout::Older;
    if (RE2::PartialMatch(text, kNewer)) return OnlineLayout::Newer;
    return std::nullopt;
}

Result<Parsed> parse_online(Decoded& decoded, OnlineLayout layout) {
    OnlineScan scan(layout);
    Result<bool> read = pdf_pages::read(decoded, std::nullopt, [&](const pdf::Page& page) { scan.page(page.chars); });
    if (!read) return read.error();
    if (!scan.heading_found()) return KavloError::parse(std::string(kNoTableHeading));

    KavloDepositAccount kavlo;
    kavlo.institution_name = std::string(format_institution(Format::BaSbi));
    std::vector<Transaction> transactions;
    for (const TableRow& row : scan.rows)
        if (auto t = transaction_of(row)) append_transaction(transactions, std::move(*t), kavlo.common);
    if (layout == OnlineLayout::Newer) std::reverse(transactions.begin(), transactions.end());  // oldest first

    LabelledHead& head = scan.head.head;
    if (head.statement_date) {
        kavlo.common.generated_date = ist_midnight(*head.statement_date);
        kavlo.common.add_date_only(DateOnlyField::GeneratedDate);
    }
    std::vector<SummaryCheck> checks = balance_on_day_checks(head, transactions);
    return hand_over_unsummed({std::move(head.account_number), profile_of(head), std::move(head.branch),
                               std::move(head.ifsc), std::move(head.micr), std::move(head.product), head.start_date,
                               head.end_date, std::move(transactions), std::move(kavlo), head.drawing_limit,
                               std::move(checks)});
}

}  // namespace kavlo::bank_accounts::sbi
