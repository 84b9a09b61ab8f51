/*
 * Turns the Python arguments of a parse() or detect() call into a core Request. collect places
 * positional arguments by position and keyword arguments by name into six slots, refusing too many
 * positionals, non-str or unknown keywords and duplicates. convert_arguments then requires `bytes`
 * and converts the slots in parameter order, stopping at the first failure with a Python exception
 * set. detect shares the parse parameter list but uses only its first four names. The slots and
 * CallArguments::bytes are borrowed references, and the request's byte view points into the bytes
 * object's buffer.
 */
#include "arguments.h"

#include <array>
#include <string_view>

namespace kavlo::py {

namespace {

// Positional order of the parameters; detect accepts only the first kDetectParameterCount of them,
// so `as` and `schema` are unexpected keywords there.
constexpr std::array<const char*, 6> kParseParameters{"bytes", "password", "filename", "modified_timestamp", "as", "schema"};
constexpr size_t kDetectParameterCount = 4;

// Builds "argument 'x' must be E, not T" from the given object's type name. A failed type or name
// lookup is cleared and "object" is used instead, so the TypeError is always the exception left
// set.
void type_error(const char* parameter, const char* expected, PyObject* given) {
    PyObject* type = PyObject_Type(given);
    PyObject* type_name = type ? PyObject_GetAttrString(type, "__name__") : nullptr;
    PyErr_Clear();
    std::optional<std::string> name = type_name && PyUnicode_Check(type_name) ? utf8_of(type_name) : std::nullopt;
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "argument '%s' must be %s, not %s", parameter, expected,
                 name ? name->c_str() : "object");
    Py_XDECREF(type_name);
    Py_XDECREF(type);
}

// A slot that was not given (null) or None leaves `out` unchanged and succeeds. A str is copied as
// UTF-8; false comes back when it cannot be encoded, with the encoding error set.
bool convert_text(PyObject* value, const char* parameter, std::optional<std::string>& out) {
    if (value == nullptr || value == Py_None) return true;
    if (!PyUnicode_Check(value)) {
        type_error(parameter, "str or None", value);
        return false;
    }
    out = utf8_of(value);
    return out.has_value();
}

// bool is an int subclass, so True passes the index check and becomes 1.
bool convert_timestamp(PyObject* value, std::optional<int64_t>& out) {
    if (value == nullptr || value == Py_None) return true;
    // Only integers and objects usable as an index; a float is refused.
    if (PyFloat_Check(value) || !PyIndex_Check(value)) {
        type_error("modified_timestamp", "int or None", value);
        return false;
    }
    PyObject* index = PyNumber_Index(value);
    if (!index) return false;
    long long v = PyLong_AsLongLong(index);
    Py_DECREF(index);
    // -1 is a valid timestamp, so only a pending exception marks a failure.
    if (v == -1 && PyErr_Occurred()) return false;  // OverflowError beyond 64 bits
    out = v;
    return true;
}

// Only bytes and its subclasses are accepted; the request views the object's buffer without
// copying, so the view is valid only while that object lives.
bool convert_bytes(PyObject* value, Request& request) {
    if (!PyBytes_Check(value)) {
        type_error("bytes", "bytes", value);
        return false;
    }
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(value, &data, &size) != 0) return false;
    request.bytes = {reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size)};
    return true;
}

// Places positional and keyword arguments into one slot per parameter.
bool collect(PyObject* args, PyObject* kwargs, size_t count, const char* function, std::array<PyObject*, 6>& slots) {
    Py_ssize_t given = PyTuple_Size(args);
    if (given > static_cast<Py_ssize_t>(count)) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most %d arguments (%d given)", function, static_cast<int>(count),
                     static_cast<int>(given));
        return false;
    }
    // PyTuple_GetItem returns borrowed references; the slots never own what they hold.
    for (Py_ssize_t i = 0; i < given; ++i) slots[i] = PyTuple_GetItem(args, i);
    if (!kwargs) return true;
    PyObject *key = nullptr, *value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
        std::optional<std::string> name = PyUnicode_Check(key) ? utf8_of(key) : std::nullopt;
        if (!name) {
            PyErr_Clear();
            PyErr_Format(PyExc_TypeError, "%s() keywords must be strings", function);
            return false;
        }
        // count means not found. Names past count in kParseParameters are not searched, so they
        // also count as unexpected.
        size_t index = count;
        for (size_t i = 0; i < count; ++i)
            if (*name == kParseParameters[i]) index = i;
        if (index == count) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%s'", function, name->c_str());
            return false;
        }
        // A keyword naming a slot already filled is refused, e.g. parse(b, None, password="x")
        // finds slot 1 taken by the second positional.
        if (slots[index]) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function, name->c_str());
            return false;
        }
        slots[index] = value;
    }
    return true;
}

}  // namespace

bool convert_arguments(PyObject* args, PyObject* kwargs, bool is_parse, CallArguments& out) {
    const char* function = is_parse ? "parse" : "detect";
    size_t count = is_parse ? kParseParameters.size() : kDetectParameterCount;
    // Zero-initialised, so every parameter not given stays null, which each converter treats as
    // absent.
    std::array<PyObject*, 6> slots{};
    if (!collect(args, kwargs, count, function, slots)) return false;
    if (!slots[0]) {
        PyErr_Format(PyExc_TypeError, "%s() missing required argument 'bytes' (pos 1)", function);
        return false;
    }
    out.bytes = slots[0];
    // && stops at the first conversion that fails, leaving its exception set. For detect, slots 4
    // and 5 are always null, so format and schema stay unset.
    return convert_bytes(slots[0], out.request) && convert_text(slots[1], "password", out.request.password) &&
           convert_text(slots[2], "filename", out.request.filename) &&
           convert_timestamp(slots[3], out.request.modified_timestamp) && convert_text(slots[4], "as", out.request.format) &&
           convert_text(slots[5], "schema", out.schema);
}

}  // namespace kavlo::py
