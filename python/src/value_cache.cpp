/*
 * Turns texts and doubles into new Python references, passing short texts and every double through
 * a RecentValues table so that a repeated value gives back the object made before.
 */
#include "value_cache.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace kavlo::py {

namespace {

PyObject* decoded(std::string_view text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
}

}  // namespace

ShortText::ShortText(std::string_view text) : size(text.size()) {
    std::copy(text.begin(), text.end(), bytes.begin());
}

PyObject* ValueCache::str(std::string_view text) {
    if (text.size() > ShortText::kLongest) return decoded(text);
    return texts_.get(ShortText(text), std::hash<std::string_view>{}(text), [&] { return decoded(text); });
}

PyObject* ValueCache::number(double value) {
    // Keyed by the bit pattern: 0.0 and -0.0 stay apart, and a NaN matches only identical bits.
    const auto bits = std::bit_cast<uint64_t>(value);
    return numbers_.get(bits, bits, [&] { return PyFloat_FromDouble(value); });
}

}  // namespace kavlo::py
