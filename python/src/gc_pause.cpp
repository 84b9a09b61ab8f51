#include "gc_pause.h"

namespace kavlo::py {

namespace {

// Calls gc.<name>() and tells whether it answered True; a failure is cleared and counts as no.
bool call(PyObject* gc, const char* name) {
    PyObject* result = PyObject_CallMethod(gc, name, nullptr);
    if (!result) {
        PyErr_Clear();
        return false;
    }
    const bool yes = result == Py_True;
    Py_DECREF(result);
    return yes;
}

}  // namespace

// The stable ABI of 3.9 has no PyGC_Disable, so the gc module is asked.
GcPause::GcPause() {
    PyObject* gc = PyImport_ImportModule("gc");
    if (!gc) {
        PyErr_Clear();
        return;
    }
    if (call(gc, "isenabled")) {
        call(gc, "disable");
        gc_ = gc;
    } else {
        Py_DECREF(gc);
    }
}

GcPause::~GcPause() {
    if (!gc_) return;
    // A Python exception set while the result was built stays set across the call.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    call(gc_, "enable");
    PyErr_Restore(type, value, traceback);
    Py_DECREF(gc_);
}

}  // namespace kavlo::py
