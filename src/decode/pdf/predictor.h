// The row a PNG or TIFF predictor holds while it undoes a Flate or LZW filter: the decoder
// allocates a whole row (two, for PNG) before any decoded byte reaches a bound that counts
// output, so a huge /Columns is checked against the stream budget first.
#pragma once

#include <cstdint>

namespace kavlo::pdf {

struct PredictorParams {
    int64_t predictor = 1;  // 1: none; 2: TIFF; 10 and up: PNG
    int64_t columns = 1;
    int64_t colors = 1;
    int64_t bits_per_component = 8;
};

// Bytes of one predictor row; 0 when there is no predictor. Saturates at UINT64_MAX.
inline uint64_t predictor_row_bytes(const PredictorParams& p) {
    if (p.predictor < 2) return 0;
    const auto positive = [](int64_t v) { return static_cast<unsigned __int128>(v > 0 ? v : 0); };
    const unsigned __int128 bits = positive(p.columns) * positive(p.colors) * positive(p.bits_per_component);
    const unsigned __int128 bytes = (bits + 7) / 8;
    return bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

}  // namespace kavlo::pdf
