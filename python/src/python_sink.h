// Python objects straight from a rendering: dicts, lists, str, int, float, bool and None.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kavlo.h"
#include "python.h"
#include "value_cache.h"

namespace kavlo::py {

// Used under the interpreter lock. Dicts receive their keys in ascending byte order. Statements
// repeat the same few keys on every row, so each key becomes a str once per rendering and every
// dict shares it.
class PythonSink final : public Sink {
public:
    PythonSink() = default;
    PythonSink(const PythonSink&) = delete;
    PythonSink& operator=(const PythonSink&) = delete;
    ~PythonSink() override;

    // The rendered value (a new reference), or null with ValueError "Serialization error: ..."
    // set when any object could not be made.
    PyObject* take();

    void begin_object() override;
    void key(std::string_view name) override;
    void end_object() override;
    void begin_array(size_t size) override;
    void end_array() override;
    void null() override;
    void boolean(bool value) override;
    void integer(int64_t value) override;
    void unsigned_integer(uint64_t value) override;
    void number(double value) override;
    void text(std::string_view value) override;
    void symbol(std::string_view value) override;

private:
    struct Member {
        std::string_view name;  // the key's text, for ordering
        PyObject* key = nullptr;  // borrowed from the cache
        PyObject* value = nullptr;
    };
    struct Frame {
        bool is_object = false;
        std::vector<Member> members;
        size_t member_count = 0;
        PyObject* list = nullptr;
        Py_ssize_t next = 0;
    };
    // Keys and symbols are mostly the renderers' literals, so they are found by where their
    // text lives; a key's text stays put while the rendering runs.
    struct KeySlot {
        const char* data = nullptr;
        size_t size = 0;
        PyObject* str = nullptr;
        std::string_view name;
    };
    KeySlot& slot_of(std::string_view name);
    // The one str of a key or symbol (borrowed from the table), or null when it cannot be made.
    PyObject* intern(std::string_view name);

    // Takes ownership of `value`; null records a failure.
    void emit(PyObject* value);
    void fail();
    Frame& open(bool is_object);
    void discard(Frame& frame);

    std::vector<Frame> frames_;
    size_t depth_ = 0;
    PyObject* result_ = nullptr;
    bool failed_ = false;
    std::string failure_;
    ValueCache values_;
    std::vector<KeySlot> key_slots_ = std::vector<KeySlot>(256);  // open addressing, a power of two
    size_t key_count_ = 0;
};

}  // namespace kavlo::py
