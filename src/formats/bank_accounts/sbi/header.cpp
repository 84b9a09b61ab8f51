#include "formats/bank_accounts/sbi/header.h"

#include "base/names.h"
#include "base/text.h"

namespace kavlo::bank_accounts::sbi {

namespace {

constexpr double kLeftColumnLimit = 300.0;

// "Label : value : more" gives "value"; "Label : value" gives "value"; no colon gives nothing.
std::string after_first_colon(std::string_view text) {
    const size_t first = text.find(':');
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first + 1);
    return std::string(trim(text.substr(0, text.find(':'))));
}

std::string after_label(std::string_view text, std::string_view label) {
    return std::string(trim(text.substr(text.find(label) + label.size())));
}

enum class Where { StartsWith, Contains };
enum class Value { AfterFirstColon, AfterLabel };

struct LabelRule {
    Where where;
    std::string_view label;
    Value value;
    std::optional<std::string> HeaderFields::*field;
};

// First rule that applies wins; the account opening date comes after all of them.
constexpr LabelRule kLabels[] = {
    {Where::StartsWith, "Branch Name :", Value::AfterFirstColon, &HeaderFields::branch},
    {Where::Contains, "CIF Number :", Value::AfterLabel, &HeaderFields::customer_id},
    {Where::StartsWith, "Product :", Value::AfterFirstColon, &HeaderFields::product},
    {Where::StartsWith, "IFSC Code :", Value::AfterFirstColon, &HeaderFields::ifsc},
    {Where::StartsWith, "Currency :", Value::AfterFirstColon, &HeaderFields::currency},
    {Where::Contains, "MICR Code :", Value::AfterLabel, &HeaderFields::micr},
    {Where::StartsWith, "Nominee Name :", Value::AfterFirstColon, &HeaderFields::nominee},
};
constexpr std::string_view kOpeningDateLabel = "Account open Date :";

// Lines of the left column below the address that end it.
constexpr std::string_view kAddressEnds[] = {"Date of Statement", "Clear Balance", "Branch Code :"};

bool applies(const LabelRule& rule, std::string_view text) {
    return rule.where == Where::StartsWith ? starts_with(text, rule.label) : contains(text, rule.label);
}

}  // namespace

bool HeaderReader::line(const StatementLine& line) {
    bool account_line = false;
    if (contains(line.text, "Account Number")) {
        account_line = true;
        std::string number = after_first_colon(line.text);
        number = std::string(trim(std::string_view(number).substr(0, number.find('('))));
        if (!number.empty()) fields_.account_number = std::move(number);
    }
    labels(line.text);
    name_and_address(line);
    return account_line;
}

void HeaderReader::labels(std::string_view text) {
    for (const LabelRule& rule : kLabels) {
        if (!applies(rule, text)) continue;
        fields_.*rule.field = rule.value == Value::AfterFirstColon ? after_first_colon(text) : after_label(text, rule.label);
        return;
    }
    if (!contains(text, kOpeningDateLabel)) return;
    if (auto opened = parse_date(after_label(text, kOpeningDateLabel), "%d/%m/%Y")) fields_.opening_date = opened;
}

// The holder's name is the first left-column line with an honorific; the left-column lines
// after it are the address, up to the statement date, balance or branch code line.
void HeaderReader::name_and_address(const StatementLine& line) {
    const std::optional<std::string> name = strip_honorific(line.text);
    const bool left = line.x < kLeftColumnLimit;
    bool ends_address = false;
    for (std::string_view end : kAddressEnds) ends_address = ends_address || starts_with(line.text, end);
    if (ends_address) collecting_address_ = false;
    if (name) {
        if (left && !fields_.holder_name) {
            fields_.holder_name = *name;
            collecting_address_ = true;
        }
        return;
    }
    if (ends_address || !left || !collecting_address_) return;
    if (!line.text.empty() && !starts_with(line.text, "Not Available")) fields_.address_lines.push_back(line.text);
}

}  // namespace kavlo::bank_accounts::sbi
