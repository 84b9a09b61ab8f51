// Values that a statement repeats row after row (a company name, an ISIN, a symbol, a charge of
// 1.0) become one Python object each rather than one per row: a str of a few characters costs some
// fifty bytes and a float twenty-four, as much as the whole field takes in JSON.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "python.h"

namespace kavlo::py {

// A fixed table of recently made objects, found by their value, so that values that never repeat
// (references, narrations, balances) cost a lookup and nothing else. Each value has two places;
// the one used last stays, so two values that share places do not push each other out.
template <typename Key>
class RecentValues {
public:
    RecentValues() = default;
    RecentValues(const RecentValues&) = delete;
    RecentValues& operator=(const RecentValues&) = delete;
    ~RecentValues() {
        for (const Entry& entry : entries_) Py_XDECREF(entry.object);
    }

    // A new reference to the object for `key`, made by `make` (a new reference, or null with the
    // Python error set) when it is not at hand.
    template <typename Make>
    PyObject* get(const Key& key, uint64_t hash, Make make) {
        Entry* pair = &entries_[((hash * 0x9E3779B97F4A7C15ULL) >> (64 - kSetBits)) * 2];
        if (!(pair[0].object && pair[0].key == key)) {
            if (pair[1].object && pair[1].key == key) {
                std::swap(pair[0], pair[1]);
            } else {
                PyObject* made = make();
                if (!made) return nullptr;
                Py_XDECREF(pair[1].object);
                pair[1] = std::exchange(pair[0], Entry{key, made});
            }
        }
        Py_INCREF(pair[0].object);
        return pair[0].object;
    }

private:
    static constexpr int kSetBits = 9;
    struct Entry {
        Key key{};
        PyObject* object = nullptr;
    };
    std::array<Entry, (size_t{1} << kSetBits) * 2> entries_{};
};

// A short text held in place, as a key of RecentValues.
struct ShortText {
    static constexpr size_t kLongest = 40;  // longer texts rarely repeat whole
    std::array<char, kLongest> bytes{};
    size_t size = 0;

    ShortText() = default;
    explicit ShortText(std::string_view text);
    bool operator==(const ShortText& other) const { return view() == other.view(); }
    std::string_view view() const { return {bytes.data(), size}; }
};

// Used under the interpreter lock.
class ValueCache {
public:
    // New references, or null with the Python error set.
    PyObject* str(std::string_view text);
    PyObject* number(double value);

private:
    RecentValues<ShortText> texts_;
    RecentValues<uint64_t> numbers_;
};

}  // namespace kavlo::py
