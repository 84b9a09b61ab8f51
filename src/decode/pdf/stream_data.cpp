#include "decode/pdf/stream_data.h"

#include <algorithm>

#include <qpdf/Pipeline.hh>

#include "decode/pdf/limits.h"

namespace kavlo::pdf {

namespace {

// Collects decoded bytes up to a cap; past it, stops the decoder by throwing (qpdf catches
// the exception and reports the stream as failed).
class CappedBuffer final : public Pipeline {
public:
    CappedBuffer(std::string& out, size_t cap) : Pipeline("capped buffer", nullptr), out_(out), cap_(cap) {}

    void write(unsigned char const* data, size_t len) override {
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
    if (filter.isName()) return true;
    return filter.isArray() && filter.getArrayNItems() > 0;
}

}  // namespace

StreamBudget::StreamBudget(size_t total_bytes, const PdfLimits& limits)
    : limits_(limits), remaining_(total_bytes), cmap_remaining_(limits.walk_cmap_entries) {}

size_t StreamBudget::cmap_allowance() const { return std::min(limits_.cmap_entries, cmap_remaining_); }

std::string StreamBudget::read(QPDFObjectHandle stream) {
    std::string out;
    if (!stream.isStream()) return out;
    size_t cap = std::min(limits_.stream_bytes, remaining_);
    CappedBuffer buffer(out, cap);
    bool filtered = false;
    stream.pipeStreamData(&buffer, &filtered, 0, qpdf_dl_generalized, true);
    if (buffer.overflowed()) {
        throw LimitExceeded(cap < limits_.stream_bytes ? "the document's streams decode to more than the allowed total"
                                                       : "a stream decodes to more than the allowed size");
    }
    if (!filtered && has_filter(stream)) out.clear();
    remaining_ -= out.size();
    return out;
}

}  // namespace kavlo::pdf
