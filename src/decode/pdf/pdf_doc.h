// A PDF opened from memory, decrypted with the caller's password, with its page-1 text, its
// positioned characters and its creation date, each computed at most once.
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
#include "decode/pdf/layout.h"

namespace kavlo {

class PdfDoc {
public:
    static Expected<PdfDoc, DecodeError> open(std::span<const uint8_t> bytes, const std::optional<std::string>& password,
                                              const PdfLimits& limits = {});

    PdfDoc(PdfDoc&&) noexcept;
    PdfDoc& operator=(PdfDoc&&) noexcept;
    ~PdfDoc();

    const std::string& page1_text();
    const Expected<Layout, DecodeError>& layout();
    std::optional<date::year_month_day> creation_date() const;

    struct Impl;

private:
    explicit PdfDoc(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kavlo
