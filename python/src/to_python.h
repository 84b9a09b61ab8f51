// Conversion of the core's JSON values into Python objects.
#pragma once

#include "json.h"
#include "python.h"

namespace kavlo::py {

// Dicts receive their keys in ascending byte order, the order the JSON model keeps. On failure
// raises ValueError "Serialization error: ..." and returns null.
PyObject* to_python(const Json& value);

}  // namespace kavlo::py
