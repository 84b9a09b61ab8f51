// The extension module `kavlo`: four functions and one exception class. The statement is read
// with the interpreter lock released; Python objects are made after, under the lock.
#include <variant>

#include "arguments.h"
#include "exception.h"
#include "gc_pause.h"
#include "kavlo.h"
#include "python.h"
#include "python_sink.h"

namespace kavlo::py {

namespace {

// Runs the core operation with the lock released. The arguments are converted before, and the
// bytes object, whose buffer the request views, is held for the whole call.
template <typename Operation>
auto without_lock(PyObject* bytes, Operation operation) {
    // Declared before the lock is released so the result can leave the allowed-threads block; the
    // operation's return type must be default-constructible.
    decltype(operation()) result;
    // The extra reference keeps alive the buffer the request views while other threads run.
    Py_INCREF(bytes);
    // No Python API may be called between these two macros; the operation touches only the
    // converted C++ request.
    Py_BEGIN_ALLOW_THREADS
    result = operation();
    Py_END_ALLOW_THREADS
    Py_DECREF(bytes);
    return result;
}

PyObject* py_parse(PyObject*, PyObject* args, PyObject* kwargs) {
    CallArguments call;
    if (!convert_arguments(args, kwargs, true, call)) return nullptr;
    // Checked while the lock is still held, so an unknown `as` id raises ValueError before any
    // parsing.
    if (call.request.format && !is_format_id(*call.request.format)) {
        const std::string message = "Unknown format '" + *call.request.format + "'";
        PyErr_SetString(PyExc_ValueError, message.c_str());
        return nullptr;
    }
    auto parsed = without_lock(call.bytes, [&] { return kavlo::parse(call.request); });
    if (auto* failure = std::get_if<Failure>(&parsed)) return raise(*failure);
    const Statement& statement = *std::get<ParsedStatement>(parsed);
    // The collector is paused only while Python objects are built. Declared before the sink, it is
    // destroyed after it, so the sink's leftovers are released before the collector resumes.
    GcPause pause;
    PythonSink sink;
    std::optional<std::string_view> schema;
    if (call.schema) schema = *call.schema;
    // The file name is passed on to the rendering; a failure there raises KavloParseError like a
    // parse failure.
    if (auto failure = render_statement(statement, schema, sink, call.request.filename)) return raise(*failure);
    return sink.take();
}

PyObject* py_detect(PyObject*, PyObject* args, PyObject* kwargs) {
    CallArguments call;
    if (!convert_arguments(args, kwargs, false, call)) return nullptr;
    auto detected = without_lock(call.bytes, [&] { return kavlo::detect(call.request); });
    if (auto* failure = std::get_if<Failure>(&detected)) return raise(*failure);
    PythonSink sink;
    if (auto failure = render_detection(*std::get<DetectedFormat>(detected), sink)) return raise(*failure);
    return sink.take();
}

PyObject* py_formats(PyObject*, PyObject*) {
    PythonSink sink;
    if (auto failure = render_formats(sink)) return raise(*failure);
    return sink.take();
}

// Nothing thrown may reach the interpreter: what the binding's own code throws (memory running
// out while arguments are copied or objects are kept) ends the call as any failure does.
template <PyObject* (*Function)(PyObject*, PyObject*, PyObject*)>
PyObject* guarded(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    // guarded wraps each entry point, so a C++ exception becomes a KavloParseError instead of
    // crossing the C boundary.
    try {
        return Function(self, args, kwargs);
    } catch (...) {
        return raise(failure_of_exception("handing the call over", std::nullopt));
    }
}

// The overload for the METH_NOARGS functions, which take only self and an unused argument.
template <PyObject* (*Function)(PyObject*, PyObject*)>
PyObject* guarded(PyObject* self, PyObject* unused) noexcept {
    try {
        return Function(self, unused);
    } catch (...) {
        return raise(failure_of_exception("handing the call over", std::nullopt));
    }
}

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

// parse and detect take keyword arguments, so they are cast through a plain function pointer to
// the PyCFunction the table holds; METH_VARARGS | METH_KEYWORDS makes the interpreter call them
// with three arguments. The empty entry ends the table.
PyMethodDef kMethods[] = {
    {"parse", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(guarded<py_parse>)), METH_VARARGS | METH_KEYWORDS,
     kParseDoc},
    {"detect", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(guarded<py_detect>)),
     METH_VARARGS | METH_KEYWORDS, kDetectDoc},
    {"formats", guarded<py_formats>, METH_NOARGS, kFormatsDoc},
    {"version", guarded<py_version>, METH_NOARGS, kVersionDoc},
    {nullptr, nullptr, 0, nullptr},
};

// m_size -1: the module keeps no per-module state; the exception class lives in a process global.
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
    // PyModule_AddObject steals a reference only on success, so it is given an extra one that is
    // dropped again on failure; the global keeps its own.
    Py_INCREF(error_type);
    if (PyModule_AddObject(module, "KavloParseError", error_type) != 0) {
        Py_DECREF(error_type);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
