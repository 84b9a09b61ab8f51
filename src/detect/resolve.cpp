#include "detect/resolve.h"

#include <algorithm>

#include "base/text.h"
#include "detect/hint.h"
#include "registry/readers.h"
#include "registry/registry.h"

namespace kavlo {

namespace {

FileInfo file_info(const ParseRequest& request) {
    return {request.filename, request.bytes.size(), request.modified_timestamp};
}

// Whether some page of the PDF draws a character that is not white space. A page scanned, or
// re-printed as outlines, draws none: its text is in pixels or paths only. The first page's
// text, which the probes have read already, mostly settles it without walking the others.
bool has_text_layer(PdfDoc& pdf) {
    if (!trim(pdf.page1_text()).empty()) return true;
    const auto& layout = pdf.layout();
    if (!layout.ok()) return true;  // a walk that failed says nothing about the text
    for (const auto& page : layout->pages)
        for (const CharItem& c : page)
            if (!trim(c.text).empty()) return true;
    return false;
}

constexpr const char* kNoTextLayer =
    "the PDF has no text layer (its pages are images or outlines), so it needs OCR before it can be read";

// With no probe answering, a locked PDF is the likeliest reason, then a PDF without text;
// otherwise the file is unknown.
KavloError nothing_recognised(Decoded& decoded, const ParseRequest& request) {
    if (decoded.container() == Container::Pdf) {
        auto& pdf = decoded.pdf();
        if (!pdf.ok()) {
            if (pdf.error().kind == DecodeError::Kind::PasswordRequired) return KavloError::password_required();
            if (pdf.error().kind == DecodeError::Kind::IncorrectPassword) return KavloError::incorrect_password();
        } else if (!has_text_layer(*pdf)) {
            return KavloError::unrecognized_format(decoded.container(), request.filename, kNoTextLayer);
        }
    }
    return KavloError::unrecognized_format(decoded.container(), request.filename);
}

}  // namespace

ProbeAnswer probe_format(Format format, Decoded& decoded) {
    const Reader* reader = reader_of(format);
    return reader ? reader->probe(decoded) : ProbeAnswer::no();
}

void rank_candidates(std::vector<Candidate>& candidates, std::optional<Format> hint) {
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.strength != b.strength) return a.strength > b.strength;
        bool a_hinted = hint && a.format == *hint, b_hinted = hint && b.format == *hint;
        if (a_hinted != b_hinted) return a_hinted;
        return FormatInfo::from(a.format).rank < FormatInfo::from(b.format).rank;
    });
}

Result<Detection> resolve(Decoded& decoded, const ParseRequest& request, ProbeFn probe) {
    Detection detection;
    detection.file = file_info(request);
    detection.container = decoded.container();
    detection.filename_hint = hint::from_filename(request.filename);

    if (request.format) {
        detection.format = *request.format;
        detection.confidence = Confidence::Stated;
        detection.reason = "caller-stated";
        return detection;
    }

    std::vector<Candidate> candidates;
    for (Format format : kAllFormats) {
        const FormatInfo& info = FormatInfo::from(format);
        if (!info.accepts(decoded.container())) continue;
        ProbeAnswer answer = probe(format, decoded);
        if (answer.strength != Strength::No) candidates.push_back({answer.reason, format, answer.strength});
    }
    if (candidates.empty()) return nothing_recognised(decoded, request);

    rank_candidates(candidates, detection.filename_hint);
    const Candidate& best = candidates.front();
    detection.format = best.format;
    detection.reason = best.reason;
    detection.confidence = best.strength == Strength::Strong ? Confidence::Strong : Confidence::Weak;
    detection.candidates.assign(candidates.begin() + 1, candidates.end());
    return detection;
}

}  // namespace kavlo
