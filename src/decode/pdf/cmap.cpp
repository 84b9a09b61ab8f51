/*
 * Parses both CMap kinds with one tokenizer-driven scanner. scan_cmap collects operands and hands
 * each end-keyword section to a callback, which fills a map of single codes and a vector of
 * ranges. Ranges are sorted after parsing so that find_range can binary-search them. Lookups check
 * singles first, so a bfchar or cidchar entry wins over any range covering the same code.
 * CodeToCid also splits shown byte strings into codes by its codespace ranges.
 */
#include "decode/pdf/cmap.h"

#include <algorithm>
#include <memory>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "base/utf8.h"
#include "decode/pdf/encodings.h"

namespace kavlo::pdf {

namespace {

struct Operand {
    enum class Kind { Hex, Integer, Name, Array, Other } kind = Kind::Other;
    std::string bytes;               // Hex: the string's bytes; Name: the name without '/'
    long long integer = 0;
    std::vector<std::string> items;  // Array: its string elements
};

// Calls `section(keyword, operands)` for every "end..." keyword with the operands read since
// the matching "begin...", and `usecmap(name)` for usecmap. Stops after `max_operands` operands
// (array elements included) so that a hostile CMap costs bounded memory; returns the count.
template <typename Section, typename UseCMap>
size_t scan_cmap(std::string_view data, size_t max_operands, Section section, UseCMap usecmap) {
    // The data is copied into the input source, so the view need not outlive the call.
    auto input = std::make_shared<BufferInputSource>("CMap", std::string(data));
    QPDFTokenizer tokenizer;
    // Lets readToken report the end of input as tt_eof, which ends the loop.
    tokenizer.allowEOF();
    std::vector<Operand> operands;
    std::optional<Operand> array;
    size_t total = 0;
    // Kept operands count toward the bound, a closed array as one, and so does each string inside
    // an array. Operator words do not count.
    while (total < max_operands) {
        auto token = tokenizer.readToken(input, "CMap", true);
        auto type = token.getType();
        if (type == QPDFTokenizer::tt_eof) break;
        Operand operand;
        switch (type) {
            case QPDFTokenizer::tt_string:
                // Inside an array only strings are kept, and each is counted as it arrives.
                if (array) {
                    array->items.push_back(token.getValue());
                    ++total;
                    continue;
                }
                // Every string token is kept as kind Hex, holding the token's value.
                operand = {Operand::Kind::Hex, token.getValue(), 0, {}};
                break;
            case QPDFTokenizer::tt_integer:
                operand.kind = Operand::Kind::Integer;
                // Base 10. strtoll clamps an integer beyond the range of long long.
                operand.integer = std::strtoll(token.getValue().c_str(), nullptr, 10);
                break;
            case QPDFTokenizer::tt_name:
                operand.kind = Operand::Kind::Name;
                operand.bytes = token.getValue().substr(1);
                break;
            case QPDFTokenizer::tt_array_open:
                // A new [ replaces any unclosed array, so nested arrays are not kept apart.
                array.emplace();
                array->kind = Operand::Kind::Array;
                continue;
            case QPDFTokenizer::tt_array_close:
                // A ] with no open array is ignored.
                if (!array) continue;
                operand = std::move(*array);
                array.reset();
                break;
            case QPDFTokenizer::tt_word: {
                const std::string& word = token.getValue();
                // usecmap takes the name just before it, as in /Identity-H usecmap.
                if (word == "usecmap" && !operands.empty() && operands.back().kind == Operand::Kind::Name) {
                    usecmap(operands.back().bytes);
                } else if (word.starts_with("end") && word.size() > 3) {
                    section(std::string_view(word).substr(3), operands);
                }
                // Every word, operator or not, drops the pending operands and any open array.
                operands.clear();
                array.reset();
                continue;
            }
            default:
                continue;
        }
        // Non-string tokens inside an array are dropped and not counted.
        if (array) continue;  // only strings are kept inside arrays
        ++total;
        operands.push_back(std::move(operand));
    }
    return total;
}

// Codes of one to four bytes are read big-endian, so <0102> gives 0x0102. Empty or longer strings
// are rejected.
std::optional<uint32_t> code_value(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (unsigned char b : bytes) value = (value << 8) | b;
    return value;
}

// UTF-16BE to code points; a lone surrogate becomes U+FFFD, a one-byte target is its own code.
std::u32string utf16_code_points(const std::string& bytes) {
    std::u32string out;
    // A one-byte target is taken as its byte value, so <41> gives U+0041.
    if (bytes.size() == 1) {
        out.push_back(static_cast<unsigned char>(bytes[0]));
        return out;
    }
    // A trailing odd byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
    }
    return out;
}

std::string to_utf8(const std::u32string& code_points) {
    std::string out;
    for (char32_t cp : code_points) utf8::append(out, cp);
    return out;
}

template <typename Range>
const Range* find_range(const std::vector<Range>& ranges, uint32_t code) {
    // upper_bound finds the first range starting above code. The range before it is the last one
    // starting at or below code, and it matches only if code is within its high.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), code,
                               [](uint32_t value, const Range& range) { return value < range.low; });
    if (it == ranges.begin()) return nullptr;
    --it;
    return code <= it->high ? &*it : nullptr;
}

template <typename Range>
void sort_ranges(std::vector<Range>& ranges) {
    // The sort is stable, so ranges with equal low keep their file order, and find_range then
    // picks the last of them.
    std::stable_sort(ranges.begin(), ranges.end(), [](const Range& x, const Range& y) { return x.low < y.low; });
}

}  // namespace

std::optional<std::string> ToUnicodeMap::lookup(uint32_t code) const {
    if (auto it = singles_.find(code); it != singles_.end()) return it->second;
    const Range* range = find_range(ranges_, code);
    if (!range) return std::nullopt;
    std::u32string target = range->first;
    if (!target.empty()) {
        // The offset from low is added to the last code point. A range <0041> <0043> <0061> maps
        // 0x42 to 0x62, "b". The sum is done in 64 bits so that a large offset cannot wrap.
        uint64_t last = uint64_t{target.back()} + (code - range->low);
        bool scalar = last <= 0x10FFFF && (last < 0xD800 || last > 0xDFFF);
        // A result past U+10FFFF or inside the surrogate block becomes U+FFFD.
        target.back() = scalar ? static_cast<char32_t>(last) : U'\uFFFD';
    }
    // A range's text is only known once the offset is applied, so it is cut to the byte bound here
    // rather than at parse time.
    return std::string(utf8::cut(to_utf8(target), max_text_bytes_));
}

ToUnicodeMap ToUnicodeMap::parse(std::string_view data, size_t max_operands, size_t& used, size_t max_text_bytes) {
    ToUnicodeMap map;
    map.max_text_bytes_ = max_text_bytes;
    // Every code point takes at least one byte, so no more of them than bytes are kept.
    auto text = [&](const std::string& hex) {
        std::u32string points = utf16_code_points(hex);
        if (points.size() > max_text_bytes) points.resize(max_text_bytes);
        return points;
    };
    auto cut = [&](std::string utf8_text) {
        // Only longer text is touched, and it is shortened to the length of what utf8::cut
        // returns.
        if (utf8_text.size() > max_text_bytes) utf8_text.resize(utf8::cut(utf8_text, max_text_bytes).size());
        return utf8_text;
    };
    auto bfchar = [&](const std::vector<Operand>& ops) {
        // Operands come in source-target pairs. A trailing unpaired operand is ignored, and so is
        // a source that is not a one-to-four-byte string.
        for (size_t i = 0; i + 1 < ops.size(); i += 2) {
            auto code = ops[i].kind == Operand::Kind::Hex ? code_value(ops[i].bytes) : std::nullopt;
            if (!code) continue;
            if (ops[i + 1].kind == Operand::Kind::Hex) {
                // A later entry for the same code replaces an earlier one.
                map.singles_[*code] = cut(to_utf8(text(ops[i + 1].bytes)));
            } else if (ops[i + 1].kind == Operand::Kind::Name) {
                // A name target such as /A is turned into text by its glyph name.
                map.singles_[*code] = cut(glyph_name_to_unicode(ops[i + 1].bytes));
            }
        }
    };
    auto bfrange = [&](const std::vector<Operand>& ops) {
        for (size_t i = 0; i + 2 < ops.size(); i += 3) {
            if (ops[i].kind != Operand::Kind::Hex || ops[i + 1].kind != Operand::Kind::Hex) continue;
            auto low = code_value(ops[i].bytes), high = code_value(ops[i + 1].bytes);
            // Reversed ranges are skipped.
            if (!low || !high || *high < *low) continue;
            if (ops[i + 2].kind == Operand::Kind::Hex) {
                map.ranges_.push_back({*low, *high, text(ops[i + 2].bytes)});
            } else if (ops[i + 2].kind == Operand::Kind::Array) {
                const auto& items = ops[i + 2].items;
                // Array targets go to singles, one per code, up to the range's length. Extra items
                // are ignored, and codes with no item stay unmapped.
                for (size_t k = 0; k < items.size() && k <= *high - *low; ++k) {
                    map.singles_[*low + static_cast<uint32_t>(k)] = cut(to_utf8(text(items[k])));
                }
            }
        }
    };
    used = scan_cmap(
        data, max_operands,
        [&](std::string_view section, const std::vector<Operand>& ops) {
            if (section == "bfchar") bfchar(ops);
            if (section == "bfrange") bfrange(ops);
        },
        [](const std::string&) {});
    sort_ranges(map.ranges_);
    return map;
}

CodeToCid CodeToCid::identity() {
    CodeToCid map;
    // One codespace of two-byte codes from 0000 to FFFF. The fallback makes unmapped codes their
    // own CIDs.
    map.codespaces_.push_back({0, 0xFFFF, 2});
    map.identity_fallback_ = true;
    return map;
}

CodeToCid CodeToCid::parse(std::string_view data, size_t max_operands, size_t& used) {
    CodeToCid map;
    auto codespace = [&](const std::vector<Operand>& ops) {
        for (size_t i = 0; i + 1 < ops.size(); i += 2) {
            if (ops[i].kind != Operand::Kind::Hex || ops[i + 1].kind != Operand::Kind::Hex) continue;
            auto low = code_value(ops[i].bytes), high = code_value(ops[i + 1].bytes);
            // Both bounds must have the same byte length, which becomes the codespace's code
            // length.
            if (!low || !high || ops[i].bytes.size() != ops[i + 1].bytes.size()) continue;
            map.codespaces_.push_back({*low, *high, static_cast<uint8_t>(ops[i].bytes.size())});
        }
    };
    auto cid_of = [](const Operand& op) -> std::optional<uint32_t> {
        // CIDs that are negative or do not fit 32 bits are rejected.
        if (op.kind != Operand::Kind::Integer || op.integer < 0 || op.integer > 0xFFFFFFFFLL) return std::nullopt;
        return static_cast<uint32_t>(op.integer);
    };
    auto cidchar = [&](const std::vector<Operand>& ops) {
        for (size_t i = 0; i + 1 < ops.size(); i += 2) {
            auto code = ops[i].kind == Operand::Kind::Hex ? code_value(ops[i].bytes) : std::nullopt;
            auto cid = cid_of(ops[i + 1]);
            if (code && cid) map.singles_[*code] = *cid;
        }
    };
    auto cidrange = [&](const std::vector<Operand>& ops) {
        for (size_t i = 0; i + 2 < ops.size(); i += 3) {
            if (ops[i].kind != Operand::Kind::Hex || ops[i + 1].kind != Operand::Kind::Hex) continue;
            auto low = code_value(ops[i].bytes), high = code_value(ops[i + 1].bytes);
            auto cid = cid_of(ops[i + 2]);
            if (low && high && cid && *low <= *high) map.ranges_.push_back({*low, *high, *cid});
        }
    };
    used = scan_cmap(
        data, max_operands,
        [&](std::string_view section, const std::vector<Operand>& ops) {
            if (section == "codespacerange") codespace(ops);
            if (section == "cidchar") cidchar(ops);
            if (section == "cidrange") cidrange(ops);
        },
        [&](const std::string& name) {
            if (name == "Identity-H" || name == "Identity-V") {
                map.identity_fallback_ = true;
                // Adds the Identity codespace alongside any declared ones.
                map.codespaces_.push_back({0, 0xFFFF, 2});
            }
        });
    // With no codespace declared, codes are two bytes, as for Identity.
    if (map.codespaces_.empty()) map.codespaces_.push_back({0, 0xFFFF, 2});
    sort_ranges(map.ranges_);
    return map;
}

CodeToCid::Code CodeToCid::next_code(std::string_view bytes, size_t pos) const {
    uint32_t value = 0;
    // pos must be inside bytes, so available is at least one.
    size_t available = bytes.size() - pos;
    // The code grows a byte at a time, and the first length that fits a codespace of that length
    // wins. With <00>-<80> as one byte and <8140>-<9FFC> as two, bytes 81 40 fail at one byte and
    // match at two.
    for (uint8_t length = 1; length <= 4 && length <= available; ++length) {
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + length - 1]);
        for (const auto& space : codespaces_) {
            if (space.length == length && value >= space.low && value <= space.high) return {value, length};
        }
    }
    // No codespace matches: take as many bytes as the shortest codespace (the code maps to
    // nothing) so that the rest of the string stays in step.
    uint8_t shortest = 4;
    for (const auto& space : codespaces_) shortest = std::min(shortest, space.length);
    // Near the end of the string, the length is capped by the bytes left.
    uint8_t length = static_cast<uint8_t>(std::min<size_t>(shortest, available));
    value = 0;
    for (uint8_t i = 0; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return {value, length};
}

uint32_t CodeToCid::cid(uint32_t code) const {
    if (auto it = singles_.find(code); it != singles_.end()) return it->second;
    // A range gives its first CID plus the offset. A range 0x0100-0x01FF starting at CID 500 maps
    // 0x0105 to 505.
    if (const Range* range = find_range(ranges_, code)) return range->first_cid + (code - range->low);
    // Unmapped codes give CID 0 unless the Identity fallback is set.
    return identity_fallback_ ? code : 0;
}

}  // namespace kavlo::pdf
