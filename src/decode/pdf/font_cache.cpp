#include "decode/pdf/font_cache.h"


namespace kavlo::pdf {

Font& FontCache::get(QPDFObjectHandle dict) {
    if (!dict.isDictionary()) return *fallback_;
    // Direct and indirect handles to one font share the same underlying object.
    const void* key = dict.getObjectPtr();
    if (auto it = fonts_.find(key); it != fonts_.end()) return *it->second.font;
    if (fonts_.size() >= budget_.limits().fonts) return *fallback_;
    auto font = load_font(dict, budget_);
    Font& loaded = *font;
    fonts_.emplace(key, Entry{dict, std::move(font)});
    return loaded;
}

}  // namespace kavlo::pdf
