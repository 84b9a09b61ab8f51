// Bytes read a piece at a time, as a zip part inflates: the readers that walk a part once, front
// to back, take their input so and never hold it whole.
#pragma once

#include <cstddef>

#include "base/expected.h"
#include "decode/decode_error.h"

namespace kavlo::workbook {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `out`; 0 at the end. A failure ends the reading with its error.
    virtual Expected<size_t, DecodeError> read(char* out, size_t size) = 0;
};

}  // namespace kavlo::workbook
