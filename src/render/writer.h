// How the renderers write a model into a sink. A field's type decides what it becomes: money is
// the nearest double of the exact decimal; a Date is midnight IST in Unix seconds (kavlo) or
// "%Y-%m-%d" (rebit); a DateTime is Unix seconds (kavlo), or RFC 3339 text, or its IST day where
// the account marks it as printed without a time (rebit). Absent optional fields are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal.h"
#include "base/sink.h"
#include "base/time.h"
#include "model/kavlo_record.h"
#include "render/schema.h"

namespace kavlo::render {

class Writer;

// A block of a model that renders itself: `write(Writer&, const Block&)` found by lookup in
// this namespace.
template <typename Block>
concept WritableBlock = requires(Writer& w, const Block& block) { write(w, block); };

class Writer {
public:
    Writer(Sink& sink, Schema schema) : sink_(sink), schema_(schema) {}

    Schema schema() const { return schema_; }
    Sink& sink() { return sink_; }
    // The date-only markers of the account being written.
    void set_date_only_fields(const KavloRecordCommon* record) { date_only_ = record; }

    template <typename Members>
    void object(Members&& members) {
        sink_.begin_object();
        members();
        sink_.end_object();
    }

    template <typename T>
    void field(std::string_view key, const T& value) {
        sink_.key(key);
        this->value(value);
    }
    template <typename T>
    void field(std::string_view key, const std::optional<T>& value) {
        if (value) field(key, *value);
    }
    // An enumeration, written as the text its naming function gives.
    template <typename Enum, typename Namer>
        requires std::is_enum_v<Enum>
    void field(std::string_view key, Enum value, Namer name) {
        sink_.key(key);
        sink_.symbol(name(value));
    }
    template <typename Enum, typename Namer>
        requires std::is_enum_v<Enum>
    void field(std::string_view key, const std::optional<Enum>& value, Namer name) {
        if (value) field(key, *value, name);
    }
    // A date-time that the account may mark as printed without a time.
    void field(std::string_view key, const std::optional<DateTime>& value, DateOnlyField marker);
    // A value that is written as null when absent.
    template <typename T>
    void field_or_null(std::string_view key, const std::optional<T>& value) {
        sink_.key(key);
        if (value) this->value(*value);
        else sink_.null();
    }
    // The library's own "kavlo" record: written in the kavlo schema only.
    template <typename Record>
    void kavlo_field(const std::optional<Record>& record) {
        if (schema_ == Schema::Kavlo) field("kavlo", record);
    }

    void value(std::string_view text) { sink_.text(text); }
    void value(const std::string& text) { sink_.text(text); }
    void value(const Decimal& amount) { sink_.number(amount.to_double()); }
    void value(double number) { sink_.number(number); }
    void value(bool flag) { sink_.boolean(flag); }
    void value(int32_t number) { sink_.integer(number); }
    void value(int64_t number) { sink_.integer(number); }
    void value(uint32_t number) { sink_.unsigned_integer(number); }
    void value(uint64_t number) { sink_.unsigned_integer(number); }
    void value(const Date& day);
    void value(const DateTime& instant);
    template <typename T>
    void value(const std::vector<T>& items) {
        sink_.begin_array(items.size());
        for (const T& item : items) value(item);
        sink_.end_array();
    }
    template <WritableBlock Block>
    void value(const Block& block) {
        write(*this, block);
    }

private:
    Sink& sink_;
    Schema schema_;
    const KavloRecordCommon* date_only_ = nullptr;
};

}  // namespace kavlo::render
