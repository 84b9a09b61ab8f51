// Simple-font encodings: the base encodings by name and glyph names to Unicode.
#pragma once

#include <string>
#include <string_view>

namespace kavlo::pdf {

// code -> glyph name (nullptr where the encoding leaves the code unused)
using EncodingTable = const char* const*;

// The base encoding a PDF names ("WinAnsiEncoding", ...), or nullptr for an unknown name.
EncodingTable base_encoding(std::string_view name);
EncodingTable standard_encoding();
EncodingTable symbol_encoding();
EncodingTable zapf_dingbats_encoding();

// The Unicode text (UTF-8) of a glyph name by the Adobe glyph list rules: anything from the
// first period on is dropped, underscores join components, and each component is a listed
// name, "uniXXXX..." or "uXXXX[XX]". Unknown components give nothing. In the Zapf Dingbats
// font the names "a1".."a191" are that font's own.
std::string glyph_name_to_unicode(std::string_view name, bool zapf_dingbats = false);

}  // namespace kavlo::pdf
