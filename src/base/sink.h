// Where rendered values go: a writer of nested objects, arrays and scalars. One rendering of a
// result can so become Python objects directly or JSON text, without a tree in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavlo {

class Sink {
public:
    virtual ~Sink() = default;

    // An object's members may arrive in any order; every sink lists them in ascending byte
    // order of their keys. Each member is a key followed by exactly one value. A key's text
    // stays where it is until the rendering ends.
    virtual void begin_object() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void end_object() = 0;
    // `size` is the exact number of values that follow before end_array.
    virtual void begin_array(size_t size) = 0;
    virtual void end_array() = 0;

    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(int64_t value) = 0;
    virtual void unsigned_integer(uint64_t value) = 0;
    virtual void number(double value) = 0;
    virtual void text(std::string_view value) = 0;
    // A text of a fixed vocabulary (an enumeration's name, a format's identifier) whose
    // characters live as long as the program: sinks may share one object for each.
    virtual void symbol(std::string_view value) { text(value); }
};

}  // namespace kavlo
