/*
 * Walks a document's cross-reference chain with qpdf's tokenizer before qpdf itself opens the
 * document. It refuses a cross-reference stream that lists too many objects or that inflates to
 * too many bytes. Checker starts at startxref and follows each section's /Prev and /XRefStm,
 * reading each dictionary with DictReader, which keeps only the keys the checks use. For a stream
 * section it locates the raw data, and CountingSink measures the inflated size through Pl_Flate
 * without keeping any output. A section that fails to parse is left unchecked rather than refused;
 * only a passed limit produces a message.
 */
#include "decode/pdf/xref_check.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "decode/pdf/predictor.h"

namespace kavlo::pdf {

namespace {

// Offsets followed from one startxref: a real document has one per incremental update.
constexpr size_t kMaxSections = 64;
// Tokens read from one dictionary before giving up on it (qpdf then reads it as it can).
constexpr size_t kMaxDictTokens = 1'000'000;

// What the checks need of a cross-reference stream's (or a trailer's) dictionary.
struct XrefDict {
    bool is_xref_stream = false;
    bool flate = false;
    // A key left unset is either absent or was followed by R. A later direct integer for the same
    // key overwrites an earlier one.
    std::optional<int64_t> size, length, prev, xref_stm;
    bool has_index = false;
    uint64_t index_entries = 0;  // the sum of /Index's counts, saturating
    // Filled from /DecodeParms when that is a dictionary, or from the first dictionary in a
    // /DecodeParms array. The defaults mean no predictor.
    PredictorParams predictor;
};

// Counts of zero or below are ignored, and the sum stops at the maximum: UINT64_MAX - 1 plus 5
// gives UINT64_MAX.
uint64_t saturating_add(uint64_t a, int64_t b) {
    if (b <= 0) return a;
    return UINT64_MAX - a < static_cast<uint64_t>(b) ? UINT64_MAX : a + static_cast<uint64_t>(b);
}

// All reads share one token count, tokens_, so nested arrays and dictionaries together stay under
// kMaxDictTokens. The reader tokenizes from wherever the shared input currently stands.
class DictReader {
public:
    explicit DictReader(std::shared_ptr<InputSource> input) : input_(std::move(input)) {}

    // Reads the dictionary whose "<<" is the next token; false when there is none or it never closes.
    bool read(XrefDict& out) {
        if (next().getType() != QPDFTokenizer::tt_dict_open) return false;
        std::string key;
        bool valued = false;
        while (tokens_ < kMaxDictTokens) {
            auto token = next();
            switch (token.getType()) {
                case QPDFTokenizer::tt_dict_close: return true;
                case QPDFTokenizer::tt_eof:
                case QPDFTokenizer::tt_bad: return false;
                case QPDFTokenizer::tt_name:
                    // A name is a key when no key is pending or the pending key already has its
                    // value; otherwise it is that key's value. In << /Type /XRef /Size 10 >>,
                    // /XRef sets is_xref_stream, and 10 becomes the size.
                    if (key.empty() || valued) {
                        key = token.getValue();
                        valued = false;
                    } else {
                        name_value(key, token.getValue(), out);
                        valued = true;
                    }
                    break;
                case QPDFTokenizer::tt_integer:
                    // Only the first integer after a key is kept. In /Prev 12 0 R, the 12 is
                    // recorded, the 0 is skipped, and R then clears the value again.
                    if (!valued) integer_value(key, std::strtoll(token.getValue().c_str(), nullptr, 10), out);
                    valued = true;
                    break;
                case QPDFTokenizer::tt_word:
                    // R clears /Length, /Prev and /XRefStm, because the integer read for them was
                    // an object number, not an offset or length.
                    if (token.getValue() == "R") forget(key, out);  // a reference, not a direct value
                    break;
                case QPDFTokenizer::tt_array_open:
                    if (!array(key, out)) return false;
                    valued = true;
                    break;
                case QPDFTokenizer::tt_dict_open:
                    // A direct /DecodeParms dictionary fills the predictor; any other nested
                    // dictionary is only read to skip past it.
                    if (!nested(key == "/DecodeParms" ? &out.predictor : nullptr)) return false;
                    valued = true;
                    break;
                // Reals, strings, booleans and null count as the pending key's value.
                default: valued = true; break;
            }
        }
        // Reaching the token limit counts as a dictionary that never closes.
        return false;
    }

    QPDFTokenizer::Token next() {
        ++tokens_;
        return tokenizer_.readToken(input_, "xref", true);
    }

private:
    static void name_value(const std::string& key, const std::string& name, XrefDict& out) {
        if (key == "/Type" && name == "/XRef") out.is_xref_stream = true;
        if (key == "/Filter" && name == "/FlateDecode") out.flate = true;
    }

    static void integer_value(const std::string& key, long long value, XrefDict& out) {
        if (key == "/Size") out.size = value;
        if (key == "/Length") out.length = value;
        if (key == "/Prev") out.prev = value;
        if (key == "/XRefStm") out.xref_stm = value;
    }

    static void forget(const std::string& key, XrefDict& out) {
        if (key == "/Length") out.length.reset();
        if (key == "/Prev") out.prev.reset();
        if (key == "/XRefStm") out.xref_stm.reset();
    }

    // The elements of an array value: /Index's counts summed, /Filter's first name, the first
    // dictionary of /DecodeParms.
    bool array(const std::string& key, XrefDict& out) {
        size_t item = 0;
        bool first_parms = key == "/DecodeParms";
        if (key == "/Index") out.has_index = true;
        while (tokens_ < kMaxDictTokens) {
            auto token = next();
            switch (token.getType()) {
                case QPDFTokenizer::tt_array_close: return true;
                case QPDFTokenizer::tt_eof:
                case QPDFTokenizer::tt_bad: return false;
                case QPDFTokenizer::tt_integer:
                    // /Index holds pairs of first object and count, so odd positions are counts:
                    // [0 10 20 5] adds 15. item counts every token read at this level, including
                    // nested openers.
                    if (key == "/Index" && item % 2 == 1) {
                        out.index_entries =
                            saturating_add(out.index_entries, std::strtoll(token.getValue().c_str(), nullptr, 10));
                    }
                    break;
                case QPDFTokenizer::tt_name:
                    // Only a first filter of /FlateDecode sets flate.
                    if (key == "/Filter" && item == 0) name_value(key, token.getValue(), out);
                    break;
                case QPDFTokenizer::tt_dict_open:
                    if (!nested(first_parms ? &out.predictor : nullptr)) return false;
                    // Only the first dictionary in a /DecodeParms array fills the predictor; any
                    // later ones are only skipped.
                    first_parms = false;
                    break;
                case QPDFTokenizer::tt_array_open:
                    // A nested array is read with no key, so nothing is recorded from it, but its
                    // tokens still count toward the limit.
                    if (!array("", out)) return false;
                    break;
                default: break;
            }
            ++item;
        }
        return false;
    }

    // A dictionary inside the dictionary: its predictor parameters when `predictor` is given.
    bool nested(PredictorParams* predictor) {
        std::string key;
        while (tokens_ < kMaxDictTokens) {
            auto token = next();
            switch (token.getType()) {
                case QPDFTokenizer::tt_dict_close: return true;
                case QPDFTokenizer::tt_eof:
                case QPDFTokenizer::tt_bad: return false;
                case QPDFTokenizer::tt_name: key = token.getValue(); break;
                case QPDFTokenizer::tt_integer:
                    if (predictor) set_predictor(*predictor, key, std::strtoll(token.getValue().c_str(), nullptr, 10));
                    // Clearing the key stops a second integer from being taken as the same key's
                    // value.
                    key.clear();
                    break;
                case QPDFTokenizer::tt_dict_open:
                    // Deeper dictionaries and arrays are read only to stay in step with the token
                    // stream.
                    if (!nested(nullptr)) return false;
                    break;
                case QPDFTokenizer::tt_array_open: {
                    XrefDict ignored;
                    if (!array("", ignored)) return false;
                    break;
                }
                default: break;
            }
        }
        return false;
    }

    static void set_predictor(PredictorParams& p, const std::string& key, long long value) {
        // Values are stored as read; predictor_row_bytes treats negative values as zero.
        if (key == "/Predictor") p.predictor = value;
        if (key == "/Columns") p.columns = value;
        if (key == "/Colors") p.colors = value;
        if (key == "/BitsPerComponent") p.bits_per_component = value;
    }

    std::shared_ptr<InputSource> input_;
    QPDFTokenizer tokenizer_;
    size_t tokens_ = 0;
};

// Counts inflated bytes and stops the inflater past a cap.
class CountingSink final : public Pipeline {
public:
    struct Overflow {};
    explicit CountingSink(uint64_t cap) : Pipeline("count", nullptr), cap_(cap) {}
    // The running count is checked after each write, so the inflater stops within one write of
    // passing the cap.
    void write(unsigned char const*, size_t len) override {
        count_ += len;
        // Overflow does not derive from std::exception, so inflates_past can tell it apart from
        // errors the inflater throws on damaged data.
        if (count_ > cap_) throw Overflow{};
    }
    void finish() override {}

private:
    uint64_t cap_;
    uint64_t count_ = 0;
};

// Whether the stream data inflate to more than `cap` bytes. Damaged data are qpdf's concern.
bool inflates_past(std::string_view data, uint64_t cap) {
    CountingSink sink(cap);
    Pl_Flate inflate("xref", &sink, Pl_Flate::a_inflate);
    try {
        constexpr size_t kChunk = 65536;
        // The data are fed in 64 KiB pieces, so no single write to the inflater is larger than
        // that.
        for (size_t pos = 0; pos < data.size(); pos += kChunk) {
            auto piece = data.substr(pos, kChunk);
            inflate.write(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
        }
        inflate.finish();
    } catch (const CountingSink::Overflow&) {
        return true;
    } catch (const std::exception&) {
    }
    return false;
}

class Checker {
public:
    // Buffer takes a non-const pointer, hence the const_cast. text_ views the caller's bytes, so
    // those bytes must outlive the Checker.
    Checker(std::span<const uint8_t> bytes, const PdfLimits& limits)
        : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          buffer_(const_cast<unsigned char*>(bytes.data()), bytes.size()),
          input_(std::make_shared<BufferInputSource>("PDF", &buffer_)),
          limits_(limits) {}

    std::optional<std::string> run() {
        auto start = startxref();
        if (!start) return std::nullopt;
        std::vector<int64_t> pending{*start};
        std::set<int64_t> seen;
        // A depth-first walk. seen stops loops through /Prev and caps the number of distinct
        // sections at kMaxSections.
        while (!pending.empty() && seen.size() < kMaxSections) {
            int64_t offset = pending.back();
            pending.pop_back();
            // Offsets outside the file, and offsets already visited, are skipped.
            if (offset < 0 || static_cast<uint64_t>(offset) >= text_.size() || !seen.insert(offset).second) continue;
            XrefDict dict;
            // The first section that passes a limit ends the walk with its message.
            if (auto refused = section(offset, dict)) return refused;
            for (auto next : {dict.prev, dict.xref_stm})
                if (next) pending.push_back(*next);
        }
        return std::nullopt;
    }

private:
    // The offset after the last "startxref", as qpdf reads it.
    std::optional<int64_t> startxref() const {
        // The last startxref is used; 9 is the keyword's length, so the next token is the offset.
        size_t at = text_.rfind("startxref");
        if (at == std::string_view::npos) return std::nullopt;
        input_->seek(static_cast<qpdf_offset_t>(at + 9), SEEK_SET);
        QPDFTokenizer tokenizer;
        auto token = tokenizer.readToken(input_, "startxref", true);
        if (token.getType() != QPDFTokenizer::tt_integer) return std::nullopt;
        return std::strtoll(token.getValue().c_str(), nullptr, 10);
    }

    // A classic table (whose trailer may lead on) or a cross-reference stream at `offset`.
    std::optional<std::string> section(int64_t offset, XrefDict& dict) {
        input_->seek(offset, SEEK_SET);
        DictReader reader(input_);
        auto first = reader.next();
        // A classic table is not measured; only its trailer is read, so that its /Prev and
        // /XRefStm are still followed. If the trailer cannot be read, nothing further is followed
        // from it.
        if (first.isWord("xref")) {
            size_t trailer = text_.find("trailer", static_cast<size_t>(offset));
            if (trailer == std::string_view::npos) return std::nullopt;
            input_->seek(static_cast<qpdf_offset_t>(trailer + 7), SEEK_SET);
            DictReader trailer_reader(input_);
            if (!trailer_reader.read(dict)) dict = {};
            return std::nullopt;
        }
        // Anything other than "N G obj" followed by a dictionary with /Type /XRef is not checked,
        // and the cleared dict drops its links.
        if (first.getType() != QPDFTokenizer::tt_integer || reader.next().getType() != QPDFTokenizer::tt_integer ||
            !reader.next().isWord("obj") || !reader.read(dict) || !dict.is_xref_stream) {
            dict = {};
            return std::nullopt;
        }
        // Without the stream keyword, nothing is measured, but the dictionary's /Prev and /XRefStm
        // are still followed.
        if (!reader.next().isWord("stream")) return std::nullopt;
        return check_stream(dict, data_after(static_cast<size_t>(input_->tell()), dict.length));
    }

    std::string_view data_after(size_t keyword_end, std::optional<int64_t> length) const {
        size_t start = keyword_end;
        // Skips a CR, an LF, or a CRLF after the keyword.
        if (start < text_.size() && text_[start] == '\r') ++start;
        if (start < text_.size() && text_[start] == '\n') ++start;
        // /Length is trusted only when it fits in the rest of the file. Otherwise the data run to
        // the next endstream, or to the end of the file if there is none.
        if (length && *length >= 0 && static_cast<uint64_t>(*length) <= text_.size() - start) {
            return text_.substr(start, static_cast<size_t>(*length));
        }
        size_t end = text_.find("endstream", start);
        return text_.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }

    std::optional<std::string> check_stream(const XrefDict& dict, std::string_view data) const {
        // A negative or missing /Size counts as 0.
        uint64_t size = static_cast<uint64_t>(std::max<int64_t>(dict.size.value_or(0), 0));
        // The larger of /Size and the sum of /Index counts is compared with the object limit.
        if (std::max(dict.index_entries, size) > limits_.objects) {
            return "a cross-reference stream lists more than " + std::to_string(limits_.objects) + " objects";
        }
        // Streams that are not Flate-encoded are not measured.
        if (!dict.flate) return std::nullopt;
        // The cheap predictor-row test runs first; inflating only happens when the row fits.
        if (predictor_row_bytes(dict.predictor) > limits_.xref_stream_bytes ||
            inflates_past(data, limits_.xref_stream_bytes)) {
            return "a cross-reference stream decodes to more than " + std::to_string(limits_.xref_stream_bytes) +
                   " bytes";
        }
        return std::nullopt;
    }

    std::string_view text_;
    Buffer buffer_;
    std::shared_ptr<InputSource> input_;
    const PdfLimits& limits_;
};

}  // namespace

// Returns a message only when a limit is passed; nullopt lets qpdf go ahead and open the document.
std::optional<std::string> check_xref_streams(std::span<const uint8_t> bytes, const PdfLimits& limits) {
    try {
        return Checker(bytes, limits).run();
    } catch (const std::exception&) {
        return std::nullopt;  // unreadable here is unreadable to qpdf too, which recovers or fails
    }
}

}  // namespace kavlo::pdf
