// The decoded input of one call: the caller's bytes with lazily opened, write-once views, so
// that every probe and the parser share one decoding of the document.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/container.h"
#include "base/expected.h"
#include "base/limits.h"
#include "decode/pdf/pdf_doc.h"
#include "decode/workbook/sheets.h"

namespace kavlo {

class Decoded {
public:
    Decoded(std::span<const uint8_t> bytes, std::optional<std::string> password, const Limits& limits = {});

    std::span<const uint8_t> bytes() const { return bytes_; }
    const std::optional<std::string>& password() const { return password_; }
    Container container() const { return container_; }
    const Limits& limits() const { return limits_; }

    // The workbook; a text file is read as one sheet of its comma-separated fields.
    const Expected<Sheets, DecodeError>& sheets();
    Expected<PdfDoc, DecodeError>& pdf();
    const std::string& probe_text();

private:
    std::span<const uint8_t> bytes_;
    std::optional<std::string> password_;
    Limits limits_;
    Container container_;
    OnceCell<Expected<Sheets, DecodeError>> sheets_;
    OnceCell<Expected<PdfDoc, DecodeError>> pdf_;
    OnceCell<std::string> probe_text_;
};

}  // namespace kavlo
