// A hand-written reader for the date patterns statements use ("%d/%m/%Y", "%d-%b-%y",
// "%Y-%m-%d", "%d-%b-%Y %H:%M:%S", ...). The date library reads the same patterns through a
// string stream at about a microsecond a call, and readers call it for every row; this reader
// gives the library's answer without the stream, and says so when it cannot be sure.
#pragma once

#include <string_view>

namespace kavlo::date_pattern {

// The fields a pattern read, before any check that the date exists. Time fields the pattern
// lacks stay zero.
struct Fields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

enum class Outcome {
    Read,     // the whole text fits the pattern; `fields` holds what it says
    Refused,  // the text does not fit the pattern
    Unsure,   // a pattern element or a spelling this reader leaves to the date library
};

// Knows %d %m %y %Y %b %B %H %M %S, literal characters and white space (zero or more white
// space characters), each field at most once and year, month and day all present. It is Unsure
// of a sign before a number, a decimal point in the seconds and a run of letters that is not a
// whole English month name.
Outcome read(std::string_view text, std::string_view pattern, Fields& fields);

}  // namespace kavlo::date_pattern
