// Type-checked reads of qpdf objects: asking qpdf for the wrong type records a warning on the
// document, so the text layer checks every type itself and treats a mismatch as absence.
#pragma once

#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

namespace kavlo::pdf {

inline QPDFObjectHandle dict_key(QPDFObjectHandle dict, const std::string& key) {
    return dict.isDictionary() ? dict.getKey(key) : QPDFObjectHandle::newNull();
}

inline std::optional<double> number_value(QPDFObjectHandle object) {
    if (!object.isNumber()) return std::nullopt;
    return object.getNumericValue();
}

inline std::optional<long long> integer_value(QPDFObjectHandle object) {
    if (!object.isInteger()) return std::nullopt;
    return object.getIntValue();
}

// The name without its leading slash.
inline std::optional<std::string> name_value(QPDFObjectHandle object) {
    if (!object.isName()) return std::nullopt;
    return object.getName().substr(1);
}

}  // namespace kavlo::pdf
