// Type0 composite fonts: an encoding CMap splits shown strings into codes and maps them to
// CIDs; widths come from the descendant CIDFont's W and DW; text from ToUnicode only.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "decode/pdf/font_loaders.h"
#include "decode/pdf/limits.h"
#include "decode/pdf/objects.h"

namespace kavlo::pdf {

namespace {

// One W entry: CIDs low through high share one width, in thousandths of text space.
struct WidthRange {
    uint32_t low, high;
    double width;
};

// Looks up a width by CID among ranges sorted by low. A CID in no range gets the default width.
class CidWidths {
public:
    CidWidths(std::vector<WidthRange> ranges, double default_width)
        : ranges_(std::move(ranges)), default_width_(default_width) {
        // Among ranges with equal low, the stable sort keeps W order, so the lookup finds the last
        // one given.
        std::stable_sort(ranges_.begin(), ranges_.end(),
                         [](const WidthRange& x, const WidthRange& y) { return x.low < y.low; });
    }

    double of(uint32_t cid) const {
        auto it = std::upper_bound(ranges_.begin(), ranges_.end(), cid,
                                   [](uint32_t value, const WidthRange& range) { return value < range.low; });
        // CIDs below every range, or in a gap between ranges, get the default width.
        if (it == ranges_.begin()) return default_width_;
        --it;
        return cid <= it->high ? it->width : default_width_;
    }

private:
    std::vector<WidthRange> ranges_;
    double default_width_;
};

class CompositeFont final : public Font {
public:
    CompositeFont(CodeToCid encoding, ToUnicodeMap to_unicode, CidWidths widths, size_t cache_bound)
        : encoding_(std::move(encoding)),
          to_unicode_(std::move(to_unicode)),
          widths_(std::move(widths)),
          cache_bound_(cache_bound) {}

    // Returns the position after the code. The glyph carries the code, its byte length, its width
    // in text space units and its text, which is empty when ToUnicode lacks the code.
    size_t next(std::string_view bytes, size_t pos, DecodedGlyph& out) override {
        auto code = encoding_.next_code(bytes, pos);
        const Entry& entry = lookup(code.value);
        out = {code.value, code.length, entry.width, entry.text};
        return pos + code.length;
    }

private:
    struct Entry {
        std::string text;
        double width;
    };

    // Codes are decoded once and remembered, up to a bound; past it they are decoded afresh.
    const Entry& lookup(uint32_t code) {
        if (auto it = cache_.find(code); it != cache_.end()) return it->second;
        // A width of 500 becomes 0.5. A code with no ToUnicode entry gets empty text.
        Entry entry{to_unicode_.lookup(code).value_or(std::string()), widths_.of(encoding_.cid(code)) * 0.001};
        // Under the bound, the entry is cached and the reference stays valid. Past it, the entry
        // lives in scratch_, which the next uncached lookup overwrites, so callers copy it at once
        // as next() does.
        if (cache_.size() < cache_bound_) return cache_.emplace(code, std::move(entry)).first->second;
        scratch_ = std::move(entry);
        return scratch_;
    }

    CodeToCid encoding_;
    ToUnicodeMap to_unicode_;
    CidWidths widths_;
    std::unordered_map<uint32_t, Entry> cache_;
    size_t cache_bound_;
    Entry scratch_;
};

std::optional<uint32_t> cid_value(QPDFObjectHandle object) {
    auto value = integer_value(object);
    // Values that are negative or do not fit 32 bits are rejected.
    if (!value || *value < 0 || *value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// W: "c [w1 w2 ...]" gives consecutive CIDs from c; "c_first c_last w" gives a whole range.
std::vector<WidthRange> read_w(QPDFObjectHandle array, size_t max_entries) {
    std::vector<WidthRange> ranges;
    if (!array.isArray()) return ranges;
    int count = array.getArrayNItems();
    size_t entries = 0;
    // Each width of the array form and each range form counts as an entry, so max_entries bounds
    // the vector however W is built. A first item that is not a valid CID is skipped one item at a
    // time.
    for (int i = 0; i + 1 < count && entries < max_entries; ++i) {
        auto first = cid_value(array.getArrayItem(i));
        if (!first) continue;
        auto next = array.getArrayItem(i + 1);
        if (next.isArray()) {
            int n = next.getArrayNItems();
            for (int k = 0; k < n && entries < max_entries; ++k, ++entries) {
                // Widths apply to consecutive CIDs, so 10 [500 600] gives CID 10 width 500 and CID
                // 11 width 600. A non-number width, or a CID past 32 bits, is dropped but still
                // counted.
                uint64_t cid = uint64_t{*first} + static_cast<uint64_t>(k);
                auto width = number_value(next.getArrayItem(k));
                if (width && cid <= std::numeric_limits<uint32_t>::max()) {
                    ranges.push_back({static_cast<uint32_t>(cid), static_cast<uint32_t>(cid), *width});
                }
            }
            // This skips the inner array, and the loop's ++i then moves to the next first CID.
            i += 1;
        } else if (i + 2 < count) {
            auto last = cid_value(next);
            auto width = number_value(array.getArrayItem(i + 2));
            // A reversed or malformed range is dropped but still counted.
            if (last && width && *first <= *last) ranges.push_back({*first, *last, *width});
            ++entries;
            i += 2;
        }
    }
    return ranges;
}

CodeToCid read_encoding(QPDFObjectHandle dict, StreamBudget& budget) {
    auto encoding = dict_key(dict, "/Encoding");
    if (encoding.isStream()) {
        size_t used = 0;
        // The parse is given the budget's remaining CMap allowance and is then charged the
        // operands it used.
        auto map = CodeToCid::parse(budget.read(encoding), budget.cmap_allowance(), used);
        budget.charge_cmap(used);
        return map;
    }
    // Identity-H and Identity-V, and the predefined CMaps of the CJK collections, which are
    // not shipped here: their strings are still split into two-byte codes.
    return CodeToCid::identity();
}

}  // namespace

std::unique_ptr<Font> load_composite_font(QPDFObjectHandle dict, StreamBudget& budget) {
    auto descendants = dict_key(dict, "/DescendantFonts");
    auto cid_font = descendants.isArray() && descendants.getArrayNItems() > 0 ? descendants.getArrayItem(0)
                                                                            : QPDFObjectHandle::newNull();
    // DW defaults to 1000, which the font scales to 1.0 text space unit.
    double default_width = number_value(dict_key(cid_font, "/DW")).value_or(1000);
    CidWidths widths(read_w(dict_key(cid_font, "/W"), budget.limits().width_entries), default_width);
    return std::make_unique<CompositeFont>(read_encoding(dict, budget), read_to_unicode(dict, budget),
                                           std::move(widths), budget.limits().glyph_cache);
}

}  // namespace kavlo::pdf
