// The extension module `kavlo`: four functions and one exception class.
#include "arguments.h"
#include "exception.h"
#include "kavlo.h"
#include "python.h"
#include "to_python.h"

namespace kavlo::py {

namespace {

PyObject* py_parse(PyObject*, PyObject* args, PyObject* kwargs) {
    CallArguments call;
    if (!convert_arguments(args, kwargs, true, call)) return nullptr;
    if (call.as) {
        call.request.format = format_from_id(*call.as);
        if (!call.request.format) {
            std::string message = "Unknown format '" + *call.as + "'";
            PyErr_SetString(PyExc_ValueError, message.c_str());
            return nullptr;
        }
    }
    Result<Statement> statement = kavlo::parse(call.request);
    if (!statement) return raise(statement.error(), call.request.filename);
    Schema schema = schema_from_name(call.schema ? std::optional<std::string_view>(*call.schema) : std::nullopt);
    Result<Json> rendered = statement->to_json(schema);
    if (!rendered) return raise(rendered.error(), call.request.filename);
    return to_python(*rendered);
}

PyObject* py_detect(PyObject*, PyObject* args, PyObject* kwargs) {
    CallArguments call;
    if (!convert_arguments(args, kwargs, false, call)) return nullptr;
    Result<Detection> detection = kavlo::detect(call.request);
    if (!detection) return raise(detection.error(), call.request.filename);
    return to_python(detection->to_json());
}

PyObject* py_formats(PyObject*, PyObject*) { return to_python(formats_json()); }

PyObject* py_version(PyObject*, PyObject*) {
    return PyUnicode_FromStringAndSize(kVersion.data(), static_cast<Py_ssize_t>(kVersion.size()));
}

constexpr const char kParseDoc[] =
    "parse(bytes, password=None, filename=None, modified_timestamp=None, as=..., schema=None)\n--\n\n"
    "Parses a statement, working out what it is.\n\n"
    "Returns a dict with `format`, `category`, `institution`, `detection`,\n"
    "`validation` and `data`. Raises `KavloParseError` if the file cannot be\n"
    "read or is not a statement we recognise.";
constexpr const char kDetectDoc[] =
    "detect(bytes, password=None, filename=None, modified_timestamp=None)\n--\n\n"
    "Reports what a file is without parsing it.";
constexpr const char kFormatsDoc[] = "formats()\n--\n\nEvery format this build knows, with whether it is compiled in.";
constexpr const char kVersionDoc[] = "version()\n--\n\n";

PyMethodDef kMethods[] = {
    {"parse", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(py_parse)), METH_VARARGS | METH_KEYWORDS, kParseDoc},
    {"detect", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(py_detect)), METH_VARARGS | METH_KEYWORDS, kDetectDoc},
    {"formats", py_formats, METH_NOARGS, kFormatsDoc},
    {"version", py_version, METH_NOARGS, kVersionDoc},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "kavlo", "", -1, kMethods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

}  // namespace kavlo::py

PyMODINIT_FUNC PyInit_kavlo(void) {
    PyObject* module = PyModule_Create(&kavlo::py::kModule);
    if (!module) return nullptr;
    PyObject* error_type = kavlo::py::parse_error_type();
    if (!error_type) {
        Py_DECREF(module);
        return nullptr;
    }
    Py_INCREF(error_type);
    if (PyModule_AddObject(module, "KavloParseError", error_type) != 0) {
        Py_DECREF(error_type);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
