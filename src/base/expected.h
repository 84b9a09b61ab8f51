// A value or an error value; errors are values inside the core.
#pragma once

#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

namespace kavlo {

template <typename T, typename E>
class Expected {
public:
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return std::get<1>(v_); }

private:
    std::variant<T, E> v_;
};

// A write-once cell: empty until first filled, then holding its value for the rest of the call.
// Filling it again while it is being filled is a programming error.
template <typename T>
class OnceCell {
public:
    template <typename Fill>
    T& get_or_fill(Fill&& fill) {
        if (!value_) {
            if (filling_) std::abort();
            filling_ = true;
            value_.emplace(fill());
            filling_ = false;
        }
        return *value_;
    }
    bool filled() const { return value_.has_value(); }

private:
    std::optional<T> value_;
    bool filling_ = false;
};

}  // namespace kavlo
