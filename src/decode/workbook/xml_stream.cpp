#include "decode/workbook/xml_stream.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/utf8.h"

namespace kavlo::workbook::xml {

namespace {

constexpr size_t kChunk = size_t{64} << 10;
// The longest entity reference read as one ("&#x0010FFFF;" is 12): text is never cut inside one.
constexpr size_t kLongestEntity = 32;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<char32_t> numeric_reference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 0x10FFFF)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

// The text an entity reference stands for, when it is one of XML's own or a character
// reference; any other name (a declared entity above all) stays as written.
bool append_entity(std::string_view name, std::string& out) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (auto [entity, c] : kNamed) {
        if (name == entity) {
            out.push_back(c);
            return true;
        }
    }
    if (name.starts_with('#')) {
        if (auto cp = numeric_reference(name.substr(1))) {
            utf8::append(out, *cp);
            return true;
        }
    }
    return false;
}

// Character data with its references replaced and every line end ("\r\n" or "\r") made "\n";
// in an attribute value, white space characters become spaces as well.
void decode(std::string_view raw, bool attribute, std::string& out) {
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '&') {
            size_t semicolon = raw.find(';', i + 1);
            if (semicolon != std::string_view::npos && semicolon - i <= kLongestEntity &&
                append_entity(raw.substr(i + 1, semicolon - i - 1), out)) {
                i = semicolon;
                continue;
            }
        } else if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            c = '\n';
        }
        out.push_back(attribute && (c == '\n' || c == '\t') ? ' ' : c);
    }
}

bool needs_decoding(std::string_view raw) { return raw.find_first_of("&\r") != std::string_view::npos; }

}  // namespace

std::string_view local_name(std::string_view name) {
    // Names are a few bytes: a plain loop beats a library search here.
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == ':') return name.substr(i + 1);
    return name;
}

Reader::Reader(ByteSource& source, size_t max_tag_bytes) : source_(source), max_tag_bytes_(max_tag_bytes) {
    buffer_.resize(kChunk);
}

std::optional<std::string_view> Reader::attribute(std::string_view name) const {
    for (const Attribute& a : attributes_)
        if (a.name == name) return a.value;
    return std::nullopt;
}

Event Reader::fail(DecodeError error) {
    if (!error_) error_ = std::move(error);
    return Event::Failed;
}

Event Reader::malformed() { return fail(DecodeError::not_recognised()); }

// Makes at least `need` bytes available from the current position, unless the input ends
// first. Bytes already read move to the front; the buffer grows only for a longer tag.
bool Reader::fill(size_t need) {
    if (end_ - pos_ >= need) return true;
    if (error_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (need > buffer_.size()) buffer_.resize(std::max(need, buffer_.size() * 2));
    while (end_ < need && !source_done_) {
        auto got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (!got) {
            fail(got.error());
            return false;
        }
        if (*got == 0) source_done_ = true;
        end_ += *got;
    }
    return true;
}

Event Reader::next() {
    if (error_) return Event::Failed;
    if (pending_end_) {
        pending_end_ = false;
        --depth_;
        return Event::End;
    }
    for (;;) {
        if (in_cdata_) return cdata();
        if (!fill(2)) return Event::Failed;
        if (pos_ == end_) return depth_ > 0 ? malformed() : Event::Finished;
        if (buffer_[pos_] != '<') {
            if (depth_ > 0) return character_data();
            // Outside the root element there is only white space to read past.
            pos_ += std::min(available().find('<'), available().size());
            continue;
        }
        const Event event = markup();
        // Comments, processing instructions and declarations give no event: read on.
        if (event != Event::Finished) return event;
    }
}

// After "<": a comment, a processing instruction, a declaration, CDATA, or a tag. Skipped
// markup answers Finished, which next() reads past.
Event Reader::markup() {
    const char second = end_ - pos_ > 1 ? buffer_[pos_ + 1] : '\0';
    if (second == '/') return end_tag();
    if (second != '!' && second != '?') return tag();
    if (!fill(9)) return Event::Failed;
    std::string_view here = available();
    bool skipped;
    if (second == '?') {
        pos_ += 2;
        skipped = skip_past("?>");
    } else if (here.starts_with("<!--")) {
        pos_ += 4;
        skipped = skip_past("-->");
    } else if (here.starts_with("<![CDATA[")) {
        pos_ += 9;
        in_cdata_ = true;
        return cdata();
    } else {
        pos_ += 2;
        skipped = skip_declaration();
    }
    return skipped ? Event::Finished : Event::Failed;
}

bool Reader::skip_past(std::string_view terminator) {
    for (;;) {
        std::string_view here = available();
        size_t found = here.find(terminator);
        if (found != std::string_view::npos) {
            pos_ += found + terminator.size();
            return true;
        }
        if (source_done_) {
            malformed();
            return false;
        }
        // Keep what could be the start of the terminator.
        pos_ += here.size() - std::min(here.size(), terminator.size() - 1);
        if (!fill(end_ - pos_ + 1)) return false;
    }
}

// A document type declaration and its internal subset, read past without looking inside:
// nothing declared there is ever used.
bool Reader::skip_declaration() {
    int brackets = 0;
    char quote = 0;
    for (;;) {
        for (; pos_ < end_; ++pos_) {
            char c = buffer_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                brackets = std::max(0, brackets - 1);
            } else if (c == '>' && brackets == 0) {
                ++pos_;
                return true;
            }
        }
        if (source_done_) {
            malformed();
            return false;
        }
        if (!fill(1)) return false;
    }
}

namespace {

// Where the tag that starts at `from` ends (its ">" outside quoted values), or npos when the
// bytes end first. Tags and their values are a few bytes: plain loops beat library searches.
size_t tag_end(const char* from, const char* to) {
    char quote = 0;
    for (const char* p = from + 1; p < to; ++p) {
        const char c = *p;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '>') {
            return static_cast<size_t>(p - from);
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Event Reader::tag() {
    // The whole tag must be in the buffer.
    size_t at;
    for (;;) {
        const size_t held = std::min(end_ - pos_, max_tag_bytes_ + 1);
        at = tag_end(buffer_.data() + pos_, buffer_.data() + pos_ + held);
        if (at != std::string_view::npos) break;
        if (held > max_tag_bytes_)
            return fail(DecodeError::open("Failed to open workbook: an XML tag is longer than " +
                                          std::to_string(max_tag_bytes_) + " bytes"));
        if (source_done_) return malformed();
        if (!fill(end_ - pos_ + kChunk)) return Event::Failed;
    }
    std::string_view inside(buffer_.data() + pos_ + 1, at - 1);
    const bool self_closing = inside.ends_with('/');
    if (self_closing) inside.remove_suffix(1);
    size_t name_end = 0;
    while (name_end < inside.size() && !is_space(inside[name_end])) ++name_end;
    if (name_end == 0) return malformed();
    name_ = inside.substr(0, name_end);
    attributes_.clear();
    if (name_end < inside.size() && !read_attributes(inside.substr(name_end))) return malformed();
    pos_ += at + 1;
    ++depth_;
    pending_end_ = self_closing;
    return Event::Start;
}

bool Reader::read_attributes(std::string_view inside) {
    spans_.clear();
    values_.clear();
    size_t i = 0;
    for (;;) {
        while (i < inside.size() && is_space(inside[i])) ++i;
        if (i == inside.size()) break;
        size_t name_start = i;
        while (i < inside.size() && !is_space(inside[i]) && inside[i] != '=') ++i;
        std::string_view name = inside.substr(name_start, i - name_start);
        while (i < inside.size() && is_space(inside[i])) ++i;
        if (name.empty() || i == inside.size() || inside[i] != '=') return false;
        ++i;
        while (i < inside.size() && is_space(inside[i])) ++i;
        if (i == inside.size() || (inside[i] != '"' && inside[i] != '\'')) return false;
        const char quote = inside[i++];
        size_t close = i;
        bool plain = true;  // nothing to decode
        for (; close < inside.size() && inside[close] != quote; ++close) {
            const char c = inside[close];
            plain = plain && c != '&' && c != '\r' && c != '\n' && c != '\t';
        }
        if (close == inside.size()) return false;
        const std::string_view raw = inside.substr(i, close - i);
        const size_t offset = values_.size();
        if (plain) {
            values_.append(raw);
        } else {
            decode(raw, true, values_);
        }
        spans_.push_back({name, offset, values_.size() - offset});
        i = close + 1;
    }
    for (const Span& s : spans_) attributes_.push_back({s.name, std::string_view(values_).substr(s.offset, s.size)});
    return true;
}

Event Reader::end_tag() {
    size_t close;
    for (;;) {
        close = available().find('>');
        if (close != std::string_view::npos) break;
        if (end_ - pos_ > max_tag_bytes_)
            return fail(DecodeError::open("Failed to open workbook: an XML tag is longer than " +
                                          std::to_string(max_tag_bytes_) + " bytes"));
        if (source_done_) return malformed();
        if (!fill(end_ - pos_ + kChunk)) return Event::Failed;
    }
    std::string_view name = available().substr(2, close - 2);
    while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
    if (name.empty() || depth_ == 0) return malformed();
    name_ = name;
    pos_ += close + 1;
    --depth_;
    return Event::End;
}

Event Reader::character_data() {
    for (;;) {
        std::string_view here = available();
        size_t take = std::min(here.find('<'), here.size());
        if (take == here.size() && !source_done_) {
            // More text may follow: keep back a reference or a line end the buffer cuts.
            size_t amp = here.rfind('&');
            if (amp != std::string_view::npos && here.size() - amp <= kLongestEntity &&
                here.find(';', amp) == std::string_view::npos)
                take = amp;
            if (take > 0 && here[take - 1] == '\r') --take;
            if (take == 0) {
                if (!fill(here.size() + kLongestEntity)) return Event::Failed;
                continue;
            }
        }
        std::string_view raw = here.substr(0, take);
        pos_ += take;
        if (!needs_decoding(raw)) {
            text_ = raw;
        } else {
            decoded_.clear();
            decode(raw, false, decoded_);
            text_ = decoded_;
        }
        return Event::Text;
    }
}

Event Reader::cdata() {
    for (;;) {
        std::string_view here = available();
        size_t close = here.find("]]>");
        size_t take = close;
        if (close == std::string_view::npos) {
            if (source_done_) return malformed();
            // Keep back what could be the start of "]]>" or of a "\r\n".
            take = here.size() - std::min<size_t>(here.size(), 2);
            if (take == 0) {
                if (!fill(here.size() + kChunk)) return Event::Failed;
                continue;
            }
        }
        std::string_view raw = here.substr(0, take);
        pos_ += take;
        if (close != std::string_view::npos) {
            pos_ += 3;
            in_cdata_ = false;
        }
        decoded_.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\r') {
                decoded_.push_back(raw[i]);
                continue;
            }
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            decoded_.push_back('\n');
        }
        text_ = decoded_;
        return Event::Text;
    }
}

Event Reader::skip_element() {
    const size_t outside = depth_ - 1;
    for (;;) {
        const Event event = next();
        if (event == Event::Failed) return event;
        if (event == Event::End && depth_ == outside) return event;
        if (event == Event::Finished) return malformed();
    }
}

Expected<bool, DecodeError> skip(Reader& reader) {
    if (reader.skip_element() == Event::Failed) return reader.error();
    return true;
}

}  // namespace kavlo::workbook::xml
