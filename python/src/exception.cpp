/*
 * Creates the KavloParseError class lazily, once per process, and raises core Failures as
 * instances of it with `kind` and `format` attributes; `format` is None when the failure has no
 * file-name format. raise always returns null so callers can return its result directly.
 */
#include "exception.h"

namespace kavlo::py {

namespace {
PyObject* g_parse_error = nullptr;

PyObject* text(std::string_view s) {
    // "replace" substitutes undecodable bytes, so a message holding invalid UTF-8 still yields a
    // str.
    return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
}
}  // namespace

PyObject* parse_error_type() {
    if (!g_parse_error) {
        g_parse_error = PyErr_NewExceptionWithDoc("kavlo.KavloParseError",
                                                  "Raised when a statement cannot be read or identified.", nullptr,
                                                  nullptr);
    }
    return g_parse_error;
}

PyObject* raise(const Failure& failure) {
    PyObject* type = parse_error_type();
    if (!type) return nullptr;
    PyObject* message = text(failure.message);
    PyObject* instance = message ? PyObject_CallFunctionObjArgs(type, message, nullptr) : nullptr;
    Py_XDECREF(message);
    if (!instance) return nullptr;

    PyObject* kind = text(failure.kind);
    PyObject* format = nullptr;
    if (failure.filename_format) {
        format = text(*failure.filename_format);
    } else {
        Py_INCREF(Py_None);
        format = Py_None;
    }
    // If an attribute cannot be set, the error from that attempt stays set and the KavloParseError
    // is not raised.
    const bool ok = kind && format && PyObject_SetAttrString(instance, "kind", kind) == 0 &&
                    PyObject_SetAttrString(instance, "format", format) == 0;
    Py_XDECREF(kind);
    Py_XDECREF(format);
    if (ok) PyErr_SetObject(type, instance);
    Py_DECREF(instance);
    return nullptr;
}

}  // namespace kavlo::py
