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

DecodeError malformed() { return DecodeError::not_recognised(); }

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
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

Reader::Reader(ByteSource& source, size_t max_tag_bytes) : source_(source), max_tag_bytes_(max_tag_bytes) {
    buffer_.resize(kChunk);
}

std::optional<std::string_view> Reader::attribute(std::string_view name) const {
    for (const Attribute& a : attributes_)
        if (a.name == name) return a.value;
    return std::nullopt;
}

// Makes at least `need` bytes available from the current position, unless the input ends
// first. Bytes already read move to the front; the buffer grows only for a longer tag.
Expected<bool, DecodeError> Reader::fill(size_t need) {
    if (end_ - pos_ >= need) return true;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (need > buffer_.size()) buffer_.resize(std::max(need, buffer_.size() * 2));
    while (end_ < need && !source_done_) {
        auto got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (!got) return got.error();
        if (*got == 0) source_done_ = true;
        end_ += *got;
    }
    return true;
}

Expected<Event, DecodeError> Reader::next() {
    if (pending_end_) {
        pending_end_ = false;
        --depth_;
        return Event::End;
    }
    attributes_.clear();
    for (;;) {
        if (in_cdata_) return cdata();
        auto filled = fill(1);
        if (!filled) return filled.error();
        if (pos_ == end_) {
            if (depth_ > 0) return malformed();
            return Event::Finished;
        }
        if (buffer_[pos_] != '<') {
            if (depth_ > 0) return character_data();
            // Outside the root element there is only white space to read past.
            pos_ += std::min(available().find('<'), available().size());
            continue;
        }
        auto event = markup();
        // Comments, processing instructions and declarations give no event: read on.
        if (!event || *event != Event::Finished) return event;
    }
}

// After "<": a comment, a processing instruction, a declaration, CDATA, or a tag. Skipped
// markup answers Finished, which next() reads past.
Expected<Event, DecodeError> Reader::markup() {
    auto filled = fill(9);
    if (!filled) return filled.error();
    std::string_view here = available();
    if (here.starts_with("<?")) {
        pos_ += 2;
        auto skipped = skip_past("?>");
        if (!skipped) return skipped.error();
        return Event::Finished;
    }
    if (here.starts_with("<!--")) {
        pos_ += 4;
        auto skipped = skip_past("-->");
        if (!skipped) return skipped.error();
        return Event::Finished;
    }
    if (here.starts_with("<![CDATA[")) {
        pos_ += 9;
        in_cdata_ = true;
        return cdata();
    }
    if (here.starts_with("<!")) {
        pos_ += 2;
        auto skipped = skip_declaration();
        if (!skipped) return skipped.error();
        return Event::Finished;
    }
    if (here.starts_with("</")) return end_tag();
    return tag();
}

Expected<bool, DecodeError> Reader::skip_past(std::string_view terminator) {
    for (;;) {
        std::string_view here = available();
        size_t found = here.find(terminator);
        if (found != std::string_view::npos) {
            pos_ += found + terminator.size();
            return true;
        }
        if (source_done_) return malformed();
        // Keep what could be the start of the terminator.
        pos_ += here.size() - std::min(here.size(), terminator.size() - 1);
        auto filled = fill(end_ - pos_ + 1);
        if (!filled) return filled.error();
    }
}

// A document type declaration and its internal subset, read past without looking inside:
// nothing declared there is ever used.
Expected<bool, DecodeError> Reader::skip_declaration() {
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
        if (source_done_) return malformed();
        auto filled = fill(1);
        if (!filled) return filled.error();
    }
}

DecodeError Reader::tag_too_long() const {
    return DecodeError::open("Failed to open workbook: an XML tag is longer than " + std::to_string(max_tag_bytes_) +
                             " bytes");
}

Expected<Event, DecodeError> Reader::tag() {
    // The whole tag must be in the buffer: find its ">" outside quoted values.
    size_t at = 1;
    char quote = 0;
    for (;;) {
        for (; pos_ + at < end_ && at <= max_tag_bytes_; ++at) {
            char c = buffer_[pos_ + at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (at > max_tag_bytes_) return tag_too_long();
        if (pos_ + at < end_) break;
        if (source_done_) return malformed();
        auto filled = fill(end_ - pos_ + kChunk);
        if (!filled) return filled.error();
    }
    std::string_view inside(buffer_.data() + pos_ + 1, at - 1);
    const bool self_closing = inside.ends_with('/');
    if (self_closing) inside.remove_suffix(1);
    size_t name_end = 0;
    while (name_end < inside.size() && !is_space(inside[name_end])) ++name_end;
    if (name_end == 0) return malformed();
    name_ = inside.substr(0, name_end);
    if (!read_attributes(inside.substr(name_end))) return malformed();
    pos_ += at + 1;
    ++depth_;
    pending_end_ = self_closing;
    return Event::Start;
}

bool Reader::read_attributes(std::string_view inside) {
    struct Span {
        std::string_view name;
        size_t offset, size;
    };
    std::vector<Span> spans;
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
        char quote = inside[i++];
        size_t close = inside.find(quote, i);
        if (close == std::string_view::npos) return false;
        size_t offset = values_.size();
        decode(inside.substr(i, close - i), true, values_);
        spans.push_back({name, offset, values_.size() - offset});
        i = close + 1;
    }
    for (const Span& s : spans) attributes_.push_back({s.name, std::string_view(values_).substr(s.offset, s.size)});
    return true;
}

Expected<Event, DecodeError> Reader::end_tag() {
    size_t close;
    for (;;) {
        close = available().find('>');
        if (close != std::string_view::npos) break;
        if (end_ - pos_ > max_tag_bytes_) return tag_too_long();
        if (source_done_) return malformed();
        auto filled = fill(end_ - pos_ + kChunk);
        if (!filled) return filled.error();
    }
    std::string_view name = available().substr(2, close - 2);
    while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
    if (name.empty() || depth_ == 0) return malformed();
    name_ = name;
    pos_ += close + 1;
    --depth_;
    return Event::End;
}

Expected<Event, DecodeError> Reader::character_data() {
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
                auto filled = fill(here.size() + kLongestEntity);
                if (!filled) return filled.error();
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

Expected<Event, DecodeError> Reader::cdata() {
    for (;;) {
        std::string_view here = available();
        size_t close = here.find("]]>");
        size_t take = close;
        if (close == std::string_view::npos) {
            if (source_done_) return malformed();
            // Keep back what could be the start of "]]>" or of a "\r\n".
            take = here.size() - std::min<size_t>(here.size(), 2);
            if (take == 0) {
                auto filled = fill(here.size() + kChunk);
                if (!filled) return filled.error();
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

Expected<bool, DecodeError> Reader::skip_element() {
    const size_t outside = depth_ - 1;
    for (;;) {
        auto event = next();
        if (!event) return event.error();
        if (*event == Event::End && depth_ == outside) return true;
        if (*event == Event::Finished) return malformed();
    }
}

}  // namespace kavlo::workbook::xml
