/*
 * Decodes PDF stream data under two byte caps, one per stream and one for the whole document, and
 * separately tracks a count of CMap entries. read first refuses a predictor row that could not fit
 * within the cap. It then pipes the stream through qpdf into a buffer that throws once the cap is
 * passed. Finally it deducts what was decoded from the document total, so later reads get smaller
 * caps.
 */
#include "decode/pdf/stream_data.h"

#include <algorithm>

#include <qpdf/Pipeline.hh>

#include "decode/pdf/limits.h"
#include "decode/pdf/objects.h"
#include "decode/pdf/predictor.h"

namespace kavlo::pdf {

namespace {

// Collects decoded bytes up to a cap; past it, stops the decoder by throwing (qpdf catches
// the exception and reports the stream as failed).
class CappedBuffer final : public Pipeline {
public:
    CappedBuffer(std::string& out, size_t cap) : Pipeline("capped buffer", nullptr), out_(out), cap_(cap) {}

    void write(unsigned char const* data, size_t len) override {
        // Written as a subtraction so a huge len cannot wrap a sum. out_.size() never exceeds
        // cap_, so the difference cannot wrap either.
        if (len > cap_ - out_.size()) {
            overflowed_ = true;
            throw std::length_error("stream too large");
        }
        out_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}
    bool overflowed() const { return overflowed_; }

private:
    std::string& out_;
    size_t cap_;
    bool overflowed_ = false;
};

bool has_filter(QPDFObjectHandle stream) {
    auto filter = stream.getDict().getKey("/Filter");
    // A /Filter that is a single name, or a non-empty array, counts as filtered.
    if (filter.isName()) return true;
    return filter.isArray() && filter.getArrayNItems() > 0;
}

// The largest predictor row among the stream's filters (each may have its own /DecodeParms).
uint64_t largest_predictor_row(QPDFObjectHandle dict) {
    auto parms = dict.getKey("/DecodeParms");
    uint64_t largest = 0;
    const auto row = [&](QPDFObjectHandle p) {
        if (!p.isDictionary()) return;
        PredictorParams params;
        const auto read = [&](const char* key, int64_t& out) {
            if (auto v = integer_value(p.getKey(key))) out = *v;
        };
        read("/Predictor", params.predictor);
        read("/Columns", params.columns);
        read("/Colors", params.colors);
        read("/BitsPerComponent", params.bits_per_component);
        // Entries that are not dictionaries, such as null in a /DecodeParms array, add nothing.
        // The largest row over all filters is kept.
        largest = std::max(largest, predictor_row_bytes(params));
    };
    if (parms.isArray()) {
        for (auto& item : parms.aitems()) row(item);
    } else {
        row(parms);
    }
    return largest;
}

}  // namespace

StreamBudget::StreamBudget(size_t total_bytes, const PdfLimits& limits)
    : limits_(limits), remaining_(total_bytes), cmap_remaining_(limits.walk_cmap_entries) {}

size_t StreamBudget::cmap_allowance() const { return std::min(limits_.cmap_entries, cmap_remaining_); }

std::string StreamBudget::read(QPDFObjectHandle stream) {
    std::string out;
    if (!stream.isStream()) return out;
    size_t cap = std::min(limits_.stream_bytes, remaining_);
    // Checked before any byte is decoded, because the predictor allocates its row before output
    // reaches the buffer's cap.
    if (largest_predictor_row(stream.getDict()) > cap) {
        throw LimitExceeded("a stream's predictor row is larger than the allowed size");
    }
    CappedBuffer buffer(out, cap);
    bool filtered = false;
    stream.pipeStreamData(&buffer, &filtered, 0, qpdf_dl_generalized, true);
    if (buffer.overflowed()) {
        // When the document's remaining total was the smaller cap, the message blames the total
        // rather than this stream.
        throw LimitExceeded(cap < limits_.stream_bytes ? "the document's streams decode to more than the allowed total"
                                                       : "a stream decodes to more than the allowed size");
    }
    // If qpdf reports the data as not filtered although the stream has a filter, the filters were
    // not undone, so the stream reads as empty.
    if (!filtered && has_filter(stream)) out.clear();
    // Cannot wrap: out.size() is at most cap, which is at most remaining_.
    remaining_ -= out.size();
    return out;
}

}  // namespace kavlo::pdf
