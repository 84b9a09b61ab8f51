// Prints the workbook view of a file as JSON for the Python tests:
//   dump_sheets PATH [HEAD_ROWS]
// gives {"sheets": [{"name", "first_row", "first_col", "rows": [[[kind, display], ...]]}]}
// (plus "head": the head text of HEAD_ROWS rows when asked), or {"error": text}.
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "decode/workbook/sheets.h"

namespace {

// Maps each cell kind to the label the Python tests compare; "?" is reached only for a value
// outside the listed enumerators.
const char* kind_name(kavlo::Cell::Kind kind) {
    using K = kavlo::Cell::Kind;
    switch (kind) {
        case K::Empty: return "empty";
        case K::Int: return "int";
        case K::Float: return "float";
        case K::String: return "string";
        case K::Bool: return "bool";
        case K::DateTime: return "datetime";
        case K::DateTimeIso: return "datetime_iso";
        case K::DurationIso: return "duration_iso";
        case K::Error: return "error";
    }
    return "?";
}

nlohmann::json sheet_json(const kavlo::Sheet& sheet) {
    nlohmann::json rows = nlohmann::json::array();
    // Builds one array per row from 0 to height - 1, with each cell as a [kind, display] pair;
    // first_row and first_col are written just as the sheet holds them.
    for (size_t r = 0; r < sheet.height; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (const auto& cell : sheet.row(r)) row.push_back({kind_name(cell.kind()), cell.display()});
        rows.push_back(std::move(row));
    }
    return {{"name", sheet.name}, {"first_row", sheet.first_row}, {"first_col", sheet.first_col}, {"rows", rows}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: dump_sheets PATH [HEAD_ROWS]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // Exit code 2 is kept for usage errors and unreadable files; a workbook that fails to open
    // still exits 0, with its text under "error".
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sheets = kavlo::Sheets::open(bytes);
    nlohmann::json out;
    if (!sheets) {
        out["error"] = sheets.error().text;
    } else {
        out["sheets"] = nlohmann::json::array();
        for (const auto& sheet : sheets->sheets()) out["sheets"].push_back(sheet_json(sheet));
        // The head text is added only when HEAD_ROWS is given, and std::stoul throws on a
        // non-numeric argument.
        if (argc > 2) out["head"] = sheets->head_text(std::stoul(argv[2]));
    }
    // The replace handler writes invalid UTF-8 in names or cell text as U+FFFD instead of throwing
    // during dump.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}
