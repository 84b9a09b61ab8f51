#include "exception.h"

#include "detect/hint.h"

namespace kavlo::py {

namespace {
PyObject* g_parse_error = nullptr;
}

PyObject* parse_error_type() {
    if (!g_parse_error) {
        g_parse_error = PyErr_NewExceptionWithDoc("kavlo.KavloParseError",
                                                  "Raised when a statement cannot be read or identified.", nullptr,
                                                  nullptr);
    }
    return g_parse_error;
}

PyObject* raise(const KavloError& error, const std::optional<std::string>& file_name) {
    PyObject* type = parse_error_type();
    if (!type) return nullptr;
    std::string message = error.message();
    std::string_view kind = error.kind_name();
    PyObject* text = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace");
    PyObject* instance = text ? PyObject_CallFunctionObjArgs(type, text, nullptr) : nullptr;
    Py_XDECREF(text);
    if (!instance) return nullptr;

    PyObject* kind_text = PyUnicode_FromStringAndSize(kind.data(), static_cast<Py_ssize_t>(kind.size()));
    std::optional<Format> hinted = hint::from_filename(file_name);
    PyObject* format = nullptr;
    if (hinted) {
        std::string_view id = format_id(*hinted);
        format = PyUnicode_FromStringAndSize(id.data(), static_cast<Py_ssize_t>(id.size()));
    } else {
        Py_INCREF(Py_None);
        format = Py_None;
    }
    bool ok = kind_text && format && PyObject_SetAttrString(instance, "kind", kind_text) == 0 &&
              PyObject_SetAttrString(instance, "format", format) == 0;
    Py_XDECREF(kind_text);
    Py_XDECREF(format);
    if (ok) PyErr_SetObject(type, instance);
    Py_DECREF(instance);
    return nullptr;
}

}  // namespace kavlo::py
