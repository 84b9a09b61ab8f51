// Times the positioned-character extraction of one PDF in process:
//   bench_pdf PATH [REPEATS]
// Opens the document once per repeat, lays out every page, and prints the best time as JSON:
// {"seconds": S, "chars": N, "pages": P}.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "decode/pdf/pdf_doc.h"
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: bench_pdf PATH [REPEATS]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int repeats = argc == 3 ? std::max(1, std::stoi(argv[2])) : 3;

    double best = 1e300;
    size_t chars = 0, pages = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto doc = kavlo::PdfDoc::open(bytes, std::nullopt);
        if (!doc.ok()) {
            std::cerr << "open failed: " << doc.error().text << "\n";
            return 1;
        }
        auto& walk = doc->pages();
        chars = 0;
        pages = 0;
        for (const auto* page = walk.next(); page; page = walk.next(), ++pages) chars += page->chars.size();
        if (walk.error()) {
            std::cerr << walk.error()->text << "\n";
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::cout << nlohmann::json{{"seconds", best}, {"chars", chars}, {"pages", pages}}.dump() << "\n";
    return 0;
}
