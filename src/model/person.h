// What the ReBIT schemas record of every account holder, whatever the account.
#pragma once

#include <optional>
#include <string>

#include "base/time.h"

namespace kavlo {

struct PersonDetails {
    std::string name;
    std::optional<Date> dob;
    std::optional<std::string> mobile;
    std::optional<std::string> landline;
    std::optional<std::string> address;
    std::optional<std::string> email;
    std::optional<std::string> pan;
    std::optional<bool> ckyc_compliance;
};

}  // namespace kavlo
