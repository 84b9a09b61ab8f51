// Conversion of parse() and detect() arguments into the core's request.
#pragma once

#include <optional>
#include <string>

#include "kavlo.h"
#include "python.h"

namespace kavlo::py {

// The Python-side arguments of one call, converted; `bytes` borrows the caller's object.
struct CallArguments {
    Request request;  // `as` goes into request.format; `bytes` views the bytes object's buffer
    std::optional<std::string> schema;
    PyObject* bytes = nullptr;  // borrowed: the bytes object
};

// Fills `out` from the call's arguments, converting them in parameter order. On failure a
// Python exception is set (TypeError naming the parameter, or OverflowError) and false returned.
bool convert_arguments(PyObject* args, PyObject* kwargs, bool is_parse, CallArguments& out);

}  // namespace kavlo::py
