// The account header of a State Bank of India statement: the label-colon-value fields and
// the holder's name and postal address, gathered line by line wherever they appear.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "formats/bank_accounts/sbi/table.h"

namespace kavlo::bank_accounts::sbi {

struct HeaderFields {
    std::optional<std::string> account_number;
    std::optional<std::string> branch, customer_id, product, ifsc, currency, micr, nominee;
    std::optional<Date> opening_date;
    std::optional<std::string> holder_name;
    std::vector<std::string> address_lines;
};

class HeaderReader {
public:
    // Reads whatever header material the line holds. True when the line is the account
    // number's, whose block is then no transaction.
    bool line(const StatementLine& line);

    const HeaderFields& fields() const { return fields_; }

private:
    void labels(std::string_view text);
    void name_and_address(const StatementLine& line);

    HeaderFields fields_;
    bool collecting_address_ = false;
};

}  // namespace kavlo::bank_accounts::sbi
