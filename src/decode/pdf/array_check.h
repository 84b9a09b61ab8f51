// Arrays in PDF object syntax measured on the bytes, before qpdf parses the object that holds
// them: qpdf turns every element into an object of a few hundred bytes, so a font with a
// /Widths or /W array of millions of numbers (a few megabytes on disk) costs it seconds and
// gigabytes the moment the font is read.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavlo::pdf {

// Whether some array of `syntax` (a whole file, or the objects of an object stream) holds more
// than `max_tokens` tokens, nested arrays and dictionaries counting as one. Stream data, strings
// and comments are skipped.
bool has_array_over(std::string_view syntax, size_t max_tokens);

}  // namespace kavlo::pdf
