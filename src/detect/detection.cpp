/*
 * Names each Confidence level by the text that detection results publish for it.
 */
#include "detect/detection.h"

namespace kavlo {

std::string_view confidence_name(Confidence c) {
    switch (c) {
        case Confidence::Stated: return "stated";
        case Confidence::Strong: return "strong";
        case Confidence::Weak: return "weak";
    }
    return "stated";
}

}  // namespace kavlo
