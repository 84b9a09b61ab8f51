/*
 * Builds Python objects while a renderer walks a statement. begin_object and begin_array push a
 * Frame on a stack whose entries are reused at each depth; keys add members, and emit places each
 * value into the last member or the next list slot. end_object sorts the members by name and
 * builds the dict, end_array hands over the preallocated list, and emit passes the finished
 * container to the parent frame or, at depth zero, to result_. Only the first failure's text is
 * kept; after a failure no further containers are created and take raises it as ValueError. Key
 * and symbol strs come from an open-addressed table keyed by the text's address and length.
 */
#include "python_sink.h"

#include <algorithm>
#include <span>
#include <utility>

namespace kavlo::py {

namespace {

// Strict decoding: invalid UTF-8 yields null, which emit records as a failure.
PyObject* str_of(std::string_view s) { return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), nullptr); }

// The description of the pending Python exception, which is cleared.
std::string take_exception_text() {
    PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &error, &traceback);
    PyObject* description = error ? PyObject_Str(error) : nullptr;
    std::optional<std::string> text = description ? utf8_of(description) : std::nullopt;
    PyErr_Clear();
    Py_XDECREF(description);
    Py_XDECREF(type);
    Py_XDECREF(error);
    Py_XDECREF(traceback);
    return text.value_or("unknown failure");
}

}  // namespace

// Frames still open when rendering stopped are discarded so their members and lists are released.
PythonSink::~PythonSink() {
    while (depth_ > 0) discard(frames_[--depth_]);
    Py_XDECREF(result_);
    for (const KeySlot& slot : key_slots_) Py_XDECREF(slot.str);
}

void PythonSink::fail() {
    if (failed_) return;
    failed_ = true;
    // Only the first failure's text is kept; the pending Python exception is consumed so none
    // stays set.
    failure_ = PyErr_Occurred() ? take_exception_text() : "unknown failure";
}

void PythonSink::discard(Frame& frame) {
    for (Member& member : std::span(frame.members).first(frame.member_count)) Py_XDECREF(member.value);
    frame.member_count = 0;
    Py_XDECREF(frame.list);
    frame.list = nullptr;
}

PythonSink::Frame& PythonSink::open(bool is_object) {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.is_object = is_object;
    frame.member_count = 0;
    frame.list = nullptr;
    frame.next = 0;
    return frame;
}

void PythonSink::emit(PyObject* value) {
    // A null is still stored: in an object it makes end_object drop the dict, in a list the slot
    // is skipped.
    if (!value) fail();
    if (depth_ == 0) {
        Py_XDECREF(result_);
        result_ = value;
        return;
    }
    Frame& frame = frames_[depth_ - 1];
    if (frame.is_object) {
        // Relies on key() having opened this member; a second value for the same member replaces
        // and releases the first.
        Member& member = frame.members[frame.member_count - 1];
        Py_XDECREF(member.value);
        member.value = value;
    } else if (frame.list && value) {
        PyList_SetItem(frame.list, frame.next++, value);  // steals the reference
    } else {
        Py_XDECREF(value);
    }
}

void PythonSink::begin_object() { open(true); }

PythonSink::KeySlot& PythonSink::slot_of(std::string_view name) {
    const size_t mask = key_slots_.size() - 1;
    // With 256 slots the mask is 255, and the start is the text's address shifted right by 3, XOR
    // its length. Equal texts at different addresses land in separate slots.
    size_t at = (reinterpret_cast<uintptr_t>(name.data()) >> 3 ^ name.size()) & mask;
    // Linear probing until an empty slot or one with the same address and length.
    while (key_slots_[at].data && (key_slots_[at].data != name.data() || key_slots_[at].size != name.size()))
        at = (at + 1) & mask;
    return key_slots_[at];
}

PyObject* PythonSink::intern(std::string_view name) {
    // The check runs before every lookup; the table doubles once the next insert would make it
    // more than half full, e.g. at key_count_ 128 of 256 slots, since 2 × 129 > 256. Old entries
    // are re-placed by address.
    if (2 * (key_count_ + 1) > key_slots_.size()) {
        std::vector<KeySlot> old = std::exchange(key_slots_, std::vector<KeySlot>(key_slots_.size() * 2));
        for (const KeySlot& slot : old)
            if (slot.data) slot_of({slot.data, slot.size}) = slot;
    }
    KeySlot& slot = slot_of(name);
    if (!slot.data) {
        // A str that cannot be made still occupies the slot, so later lookups of that text return
        // null without retrying.
        slot = {name.data(), name.size(), str_of(name), name};
        ++key_count_;
        if (!slot.str) fail();
    }
    return slot.str;
}

void PythonSink::key(std::string_view name) {
    PyObject* str = intern(name);
    Frame& frame = frames_[depth_ - 1];
    if (frame.member_count == frame.members.size()) frame.members.emplace_back();
    // The key is borrowed from the table, which is released after all frames in the destructor.
    frame.members[frame.member_count++] = {name, str, nullptr};
}

void PythonSink::end_object() {
    Frame& frame = frames_[--depth_];
    auto members = std::span(frame.members).first(frame.member_count);
    // After a failure no dict is built, but the members are still released below.
    PyObject* dict = failed_ ? nullptr : PyDict_New();
    if (dict) {
        // Objects hold a few members: an insertion sort allocates nothing.
        for (size_t i = 1; i < members.size(); ++i)
            for (size_t j = i; j > 0 && members[j].name < members[j - 1].name; --j) std::swap(members[j], members[j - 1]);
        // A member missing its key or value, or a refused insertion, drops the whole dict;
        // emit(null) then records the failure.
        for (const Member& member : members) {
            if (!member.key || !member.value || PyDict_SetItem(dict, member.key, member.value) != 0) {
                Py_CLEAR(dict);
                break;
            }
        }
    }
    discard(frame);
    emit(dict);
}

void PythonSink::begin_array(size_t size) {
    Frame& frame = open(false);
    // The list is allocated at its final length up front; emit fills it slot by slot through
    // frame.next.
    frame.list = failed_ ? nullptr : PyList_New(static_cast<Py_ssize_t>(size));
    if (!frame.list) fail();
}

void PythonSink::end_array() {
    Frame& frame = frames_[--depth_];
    PyObject* list = failed_ ? nullptr : frame.list;
    // Clearing frame.list first keeps discard from releasing the list being handed on.
    if (list) frame.list = nullptr;
    discard(frame);
    emit(list);
}

void PythonSink::null() {
    Py_INCREF(Py_None);
    emit(Py_None);
}

void PythonSink::boolean(bool value) { emit(PyBool_FromLong(value ? 1 : 0)); }
void PythonSink::integer(int64_t value) { emit(PyLong_FromLongLong(value)); }
void PythonSink::unsigned_integer(uint64_t value) { emit(PyLong_FromUnsignedLongLong(value)); }
void PythonSink::number(double value) { emit(values_.number(value)); }
void PythonSink::text(std::string_view value) { emit(values_.str(value)); }

void PythonSink::symbol(std::string_view value) {
    PyObject* shared = intern(value);
    // intern returns a borrowed reference, and emit takes ownership, so one is added here.
    Py_XINCREF(shared);
    emit(shared);
}

PyObject* PythonSink::take() {
    if (failed_ || !result_) {
        // A rendering that produced no value is a failure too.
        if (!failed_) failure_ = "nothing was rendered";
        const std::string message = "Serialization error: " + failure_;
        PyErr_SetString(PyExc_ValueError, message.c_str());
        return nullptr;
    }
    PyObject* result = result_;
    // Cleared so the destructor does not release the reference handed to the caller.
    result_ = nullptr;
    return result;
}

}  // namespace kavlo::py
