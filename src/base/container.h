// The five kinds of container an input can arrive in.
#pragma once

#include <string_view>

namespace kavlo {

enum class Container { Ole2, Zip, Pdf, Text, Unknown };

constexpr std::string_view container_name(Container c) {
    switch (c) {
        case Container::Ole2: return "ole2";
        case Container::Zip: return "zip";
        case Container::Pdf: return "pdf";
        case Container::Text: return "text";
        case Container::Unknown: return "unknown";
    }
    return "unknown";
}

}  // namespace kavlo
