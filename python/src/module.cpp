#define Py_LIMITED_API 0x03090000
#include <Python.h>

static PyModuleDef kavlo_module = {PyModuleDef_HEAD_INIT, "kavlo", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
PyMODINIT_FUNC PyInit_kavlo(void) { return PyModule_Create(&kavlo_module); }
