// Prints what the PDF layer reads from a file as JSON, for the Python tests:
//   dump_pdf PATH [PASSWORD]
// {"error": {"kind", "text"}} when the document does not open; otherwise "page1_text",
// "creation_date" ("YYYY-MM-DD" or null) and either "pages" (per page, the characters as
// [text, x0, y0, x1, y1, upright, line_start]) or "layout_error".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "decode/pdf/pdf_doc.h"
#include <nlohmann/json.hpp>

namespace {

const char* kind_name(kavlo::DecodeError::Kind kind) {
    switch (kind) {
        case kavlo::DecodeError::Kind::Open: return "open";
        case kavlo::DecodeError::Kind::Extract: return "extract";
        case kavlo::DecodeError::Kind::PasswordRequired: return "password_required";
        case kavlo::DecodeError::Kind::IncorrectPassword: return "incorrect_password";
    }
    return "unknown";
}

nlohmann::json error_json(const kavlo::DecodeError& error) {
    return {{"kind", kind_name(error.kind)}, {"text", error.text}};
}

nlohmann::json chars_json(const kavlo::Chars& chars) {
    auto out = nlohmann::json::array();
    for (const auto& c : chars) out.push_back({chars.text(c), c.x0, c.y0, c.x1, c.y1, c.upright, c.line_start});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: dump_pdf PATH [PASSWORD]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<std::string> password;
    if (argc == 3) password = argv[2];

    auto doc = kavlo::PdfDoc::open(bytes, password);
    nlohmann::json out;
    if (!doc.ok()) {
        out["error"] = error_json(doc.error());
    } else {
        out["page1_text"] = doc->page1_text();
        auto date = doc->creation_date();
        out["creation_date"] = date ? nlohmann::json(date::format("%Y-%m-%d", *date)) : nlohmann::json(nullptr);
        auto pages = nlohmann::json::array();
        auto& walk = doc->pages();
        while (const auto* page = walk.next()) pages.push_back(chars_json(page->chars));
        if (walk.error()) {
            out["layout_error"] = error_json(*walk.error());
        } else {
            out["pages"] = std::move(pages);
        }
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}
