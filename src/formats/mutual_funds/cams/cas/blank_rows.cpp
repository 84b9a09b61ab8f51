#include "formats/mutual_funds/cams/cas/blank_rows.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/text.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"

namespace kavlo::mutual_funds::cas {

namespace {

// Glyphs of one table row share their baseline to within this.
constexpr double kSameBaseline = 0.01;
// A dd-Mon-yyyy date.
constexpr size_t kDateLength = 11;
// A table row and an empty row joined to it stand on a handful of baselines; a line on more is
// something else and is left as it is.
constexpr size_t kMaxBaselines = 8;
constexpr size_t kTooMany = static_cast<size_t>(-1);

// The glyphs of one line that stand on one baseline.
struct Baseline {
    double y = 0;
    bool has_blank = false;
    std::string ink;  // the texts of its non-blank glyphs, left to right
    bool dropped = false;

    bool blank_only() const { return has_blank && ink.empty(); }
    bool lone_date() const { return code_point_count(ink) == kDateLength && starts_with_statement_date(ink); }
};

bool on_one_baseline(const Chars& chars) {
    for (const CharItem& c : chars)
        if (std::fabs(c.y0 - chars.front().y0) > kSameBaseline) return false;
    return true;
}

size_t baseline_of(std::vector<Baseline>& baselines, double y) {
    for (size_t i = 0; i < baselines.size(); ++i)
        if (std::fabs(baselines[i].y - y) <= kSameBaseline) return i;
    if (baselines.size() == kMaxBaselines) return kTooMany;
    baselines.emplace_back().y = y;
    return baselines.size() - 1;
}

// Marks the baselines of an empty row; false unless the line holds one beside other content.
bool mark_blank_row(std::vector<Baseline>& baselines) {
    double lowest_blank = -std::numeric_limits<double>::infinity();
    for (const Baseline& b : baselines)
        if (b.blank_only()) lowest_blank = std::max(lowest_blank, b.y);
    bool any_dropped = false, any_kept = false;
    for (Baseline& b : baselines) {
        // Top-down coordinates: a smaller y stands higher on the page.
        b.dropped = b.blank_only() || (b.lone_date() && (b.has_blank || b.y <= lowest_blank + kSameBaseline));
        any_dropped = any_dropped || b.dropped;
        any_kept = any_kept || !b.dropped;
    }
    return any_dropped && any_kept;
}

void drop_blank_row(pdf::Line& line) {
    if (line.chars.empty() || on_one_baseline(line.chars)) return;
    std::vector<Baseline> baselines;
    std::vector<size_t> member;
    member.reserve(line.chars.size());
    for (const CharItem& c : line.chars) {
        const size_t at = baseline_of(baselines, c.y0);
        if (at == kTooMany) return;
        member.push_back(at);
        const std::string_view text = line.chars.text(c);
        if (trim(text).empty())
            baselines[at].has_blank = true;
        else
            baselines[at].ink += text;
    }
    if (!mark_blank_row(baselines)) return;
    Chars kept;
    for (size_t i = 0; i < line.chars.size(); ++i)
        if (!baselines[member[i]].dropped) kept.add(line.chars, line.chars[i]);
    // What is left is one line whatever its baselines: it is grouped again only to be spelt.
    std::vector<pdf::Line> regrouped = pdf::group_into_lines(kept, std::numeric_limits<double>::infinity());
    if (regrouped.size() == 1) line = std::move(regrouped.front());
}

}  // namespace

void drop_blank_table_rows(std::vector<pdf::Line>& lines) {
    for (pdf::Line& line : lines) drop_blank_row(line);
}

}  // namespace kavlo::mutual_funds::cas
