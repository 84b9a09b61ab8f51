// Fonts loaded during one walk, each font object loaded once however often Tf selects it.
#pragma once

#include <memory>
#include <unordered_map>

#include <qpdf/QPDFObjectHandle.hh>

#include "decode/pdf/font.h"
#include "decode/pdf/stream_data.h"

namespace kavlo::pdf {

class FontCache {
public:
    explicit FontCache(StreamBudget& budget) : budget_(budget), fallback_(fallback_font()) {}

    // The font of a font dictionary; the fallback font for anything else, and for every font
    // past the bound on distinct fonts.
    Font& get(QPDFObjectHandle dict);
    Font& fallback() { return *fallback_; }

private:
    struct Entry {
        QPDFObjectHandle object;  // keeps the key's object alive
        std::unique_ptr<Font> font;
    };
    StreamBudget& budget_;
    std::unique_ptr<Font> fallback_;
    std::unordered_map<const void*, Entry> fonts_;
};

}  // namespace kavlo::pdf
