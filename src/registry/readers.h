// The one table of readers: the only place that names every format's reader.
#pragma once

#include "base/format.h"
#include "formats/reader.h"

namespace kavlo {

// The format's reader, or null when it is not part of this build.
const Reader* reader_of(Format format);

}  // namespace kavlo
