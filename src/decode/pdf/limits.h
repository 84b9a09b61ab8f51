// Bounds on the work a single document may cause, so that a hostile PDF ends in an error
// instead of a hang or an exhausted memory.
#pragma once

#include <cstddef>
#include <stdexcept>

namespace kavlo::pdf::limits {

// Decoded bytes of one content stream, Form XObject or CMap (a small file can inflate hugely).
inline constexpr size_t kStreamBytes = size_t{64} << 20;
// Decoded bytes of all the object streams of a document. qpdf parses an object stream whole
// and holds each number in it as an object of some 60 times its bytes, so a small file could
// otherwise fill gigabytes.
inline constexpr size_t kObjectStreamBytes = size_t{8} << 20;
// Decoded bytes over a whole walk, counting every stream each time it is read.
inline constexpr size_t kWalkBytes = size_t{256} << 20;
// Content-stream tokens read over a whole walk, counting a Form XObject's each time it is drawn.
inline constexpr size_t kTokens = 20'000'000;
// Glyphs reported over a whole walk.
inline constexpr size_t kGlyphs = 2'000'000;
// Form XObjects drawn over a whole walk, and drawn inside one another.
inline constexpr size_t kFormDraws = 100'000;
inline constexpr int kFormDepth = 32;
// Saved graphics states (q without Q); deeper saves are counted but not stored.
inline constexpr size_t kStateDepth = 256;
// Operands waiting for an operator, and elements kept from one array operand.
inline constexpr size_t kOperands = 1024;
inline constexpr size_t kArrayItems = 65536;
// Entries read from a font's width arrays; operands read from one CMap and from all the CMaps
// of a walk.
inline constexpr size_t kWidthEntries = 1'000'000;
inline constexpr size_t kCMapEntries = 262'144;
inline constexpr size_t kWalkCMapEntries = 2'000'000;
// Decoded codes remembered per composite font.
inline constexpr size_t kGlyphCache = 65536;
// Distinct fonts loaded during one walk.
inline constexpr size_t kFonts = 4096;

}  // namespace kavlo::pdf::limits

namespace kavlo::pdf {

// Thrown inside the text layer when a bound is reached; the walk turns it into its failure.
class LimitExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kavlo::pdf
