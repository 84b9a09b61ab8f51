/*
 * Converts a JSON value tree into Python objects by recursion: scalars map directly, arrays become
 * lists filled in place and objects become dicts whose keys are shared strs from a cache that
 * lives for one conversion. Any failure returns null up the recursion, each level releasing what
 * it had built, and to_python then replaces the pending exception with a ValueError that keeps its
 * description.
 */
#include "to_python.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace kavlo::py {

namespace {

// Strict decoding: invalid UTF-8 fails and ends the conversion.
PyObject* text(const std::string& s) { return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), nullptr); }

// One conversion. Statements repeat the same few keys on every row, so each key becomes a str
// once and every dict shares it; Python then also hashes it only once.
class Converter {
public:
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        // The cache owns one reference per key; each dict holds its own, so the keys outlive the
        // converter.
        for (const auto& entry : keys_) Py_DECREF(entry.second);
    }

    PyObject* convert(const Json& value) {
        switch (value.type()) {
            case Json::value_t::null: Py_INCREF(Py_None); return Py_None;
            case Json::value_t::boolean: return PyBool_FromLong(value.get<bool>() ? 1 : 0);
            case Json::value_t::number_unsigned: return PyLong_FromUnsignedLongLong(value.get<uint64_t>());
            case Json::value_t::number_integer: return PyLong_FromLongLong(value.get<int64_t>());
            case Json::value_t::number_float: return PyFloat_FromDouble(value.get<double>());
            case Json::value_t::string: return text(value.get_ref<const std::string&>());
            case Json::value_t::array: return list(value.get_ref<const Json::array_t&>());
            case Json::value_t::object: return dict(value.get_ref<const Json::object_t&>());
            // Any other JSON value type is refused with a ValueError.
            default:
                PyErr_SetString(PyExc_ValueError, "value of an unsupported JSON type");
                return nullptr;
        }
    }

private:
    PyObject* list(const Json::array_t& elements) {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(elements.size()));
        if (!list) return nullptr;
        Py_ssize_t i = 0;
        for (const Json& element : elements) {
            PyObject* item = convert(element);
            if (!item) {
                Py_DECREF(list);
                return nullptr;
            }
            // The list takes over `item`; on a later failure, releasing the list releases the
            // items placed so far.
            PyList_SetItem(list, i++, item);  // steals the reference
        }
        return list;
    }

    PyObject* dict(const Json::object_t& members) {
        PyObject* dict = PyDict_New();
        if (!dict) return nullptr;
        for (const auto& [name, element] : members) {
            PyObject* item = convert(element);
            // The key is looked up only when the value was made; `item` is released in every case
            // because PyDict_SetItem adds its own reference.
            PyObject* py_key = item ? key(name) : nullptr;
            const bool ok = py_key && PyDict_SetItem(dict, py_key, item) == 0;
            Py_XDECREF(item);
            if (!ok) {
                Py_DECREF(dict);
                return nullptr;
            }
        }
        return dict;
    }

    // A borrowed reference, owned by the cache. The views point into the JSON being
    // converted, which outlives the conversion.
    PyObject* key(const std::string& name) {
        // The cache is keyed by views into the JSON's member names, so equal names share one str.
        if (auto found = keys_.find(name); found != keys_.end()) return found->second;
        PyObject* made = text(name);
        // A str that could not be made is not cached, and the null ends the conversion.
        if (made) keys_.emplace(name, made);
        return made;
    }

    std::unordered_map<std::string_view, PyObject*> keys_;
};

}  // namespace

PyObject* to_python(const Json& value) {
    // The temporary converter and its key cache last until the end of this statement; the result
    // keeps its own references to the keys.
    PyObject* result = Converter().convert(value);
    if (result) return result;
    // Re-raise whatever failed as a serialization error, keeping its description.
    PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &error, &traceback);
    PyObject* description = error ? PyObject_Str(error) : nullptr;
    std::optional<std::string> what = description ? utf8_of(description) : std::nullopt;
    PyErr_Clear();
    Py_XDECREF(description);
    Py_XDECREF(type);
    Py_XDECREF(error);
    Py_XDECREF(traceback);
    // The original exception type is dropped; only its text survives, or "unknown failure" when
    // none could be read.
    std::string message = "Serialization error: " + what.value_or("unknown failure");
    PyErr_SetString(PyExc_ValueError, message.c_str());
    return nullptr;
}

}  // namespace kavlo::py
