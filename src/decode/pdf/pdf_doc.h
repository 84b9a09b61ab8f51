// A PDF opened from memory, decrypted with the caller's password: its page-1 text for probes,
// its pages laid out one at a time, and its creation date. Page 1 is walked once for both the
// probes and the reader that goes on through the pages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <date/date.h>

#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/pdf/page_walk.h"

namespace kavlo {

class PdfDoc {
public:
    // qpdf reads the document from `bytes` in place, whenever it needs an object: they must
    // outlive the document.
    static Expected<PdfDoc, DecodeError> open(std::span<const uint8_t> bytes, const std::optional<std::string>& password,
                                              const PdfLimits& limits = {});

    PdfDoc(PdfDoc&&) noexcept;
    PdfDoc& operator=(PdfDoc&&) noexcept;
    ~PdfDoc();

    // The plain text of page 1 (see page_text.h); empty when page 1 cannot be walked.
    const std::string& page1_text();
    // The pages from page 1 on, one walk for the whole document. Each call starts again from
    // page 1, walking no page twice while none has been handed out yet.
    pdf::PageWalk& pages();
    std::optional<date::year_month_day> creation_date() const;

    struct Impl;

private:
    explicit PdfDoc(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kavlo
