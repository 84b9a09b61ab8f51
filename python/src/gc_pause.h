// Pauses the interpreter's cyclic garbage collector while a result is built. A statement of a
// hundred thousand transactions is millions of new dicts, lists and strs, and the collector
// would otherwise walk them again and again; they hold no cycles for it to find.
#pragma once

#include "python.h"

namespace kavlo::py {

class GcPause {
public:
    GcPause();
    ~GcPause();
    GcPause(const GcPause&) = delete;
    GcPause& operator=(const GcPause&) = delete;

private:
    PyObject* gc_ = nullptr;  // the gc module, while the collector is paused by us
};

}  // namespace kavlo::py
