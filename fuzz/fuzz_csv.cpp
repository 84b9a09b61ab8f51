// The CSV reader on arbitrary text, with every field and with a field cap.
#include <cstdint>
#include <string_view>

#include "base/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kavlo::csv::for_each_record(text, SIZE_MAX, [](kavlo::csv::Record&) {});
    kavlo::csv::for_each_record(text, 4, [](kavlo::csv::Record& record) {
        if (record.size() > 4) __builtin_trap();  // the cap is the reader's promise
    });
    return 0;
}
