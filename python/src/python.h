// The CPython headers, restricted to the stable ABI of Python 3.9 and later.
#pragma once

#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x03090000
#include <Python.h>

#include <optional>
#include <string>

namespace kavlo::py {

// The UTF-8 text of a str object (the stable ABI of 3.9 has no borrowed UTF-8 view). On failure
// a Python exception is set and nothing returned.
inline std::optional<std::string> utf8_of(PyObject* str) {
    PyObject* encoded = PyUnicode_AsUTF8String(str);
    if (!encoded) return std::nullopt;
    char* data = nullptr;
    Py_ssize_t size = 0;
    std::optional<std::string> out;
    if (PyBytes_AsStringAndSize(encoded, &data, &size) == 0) out.emplace(data, static_cast<size_t>(size));
    Py_DECREF(encoded);
    return out;
}

}  // namespace kavlo::py
