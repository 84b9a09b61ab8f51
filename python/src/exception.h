// The KavloParseError exception class and the raising of core errors.
#pragma once

#include "kavlo.h"
#include "python.h"

namespace kavlo::py {

// Creates the class once for the life of the process; null with an exception set on failure.
PyObject* parse_error_type();

// Raises the failure as KavloParseError with its kind and the file-name hint; returns null.
PyObject* raise(const Failure& failure);

}  // namespace kavlo::py
