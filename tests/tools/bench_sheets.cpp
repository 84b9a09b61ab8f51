// Opens a workbook from memory some number of times and prints, as JSON, the best time of
// one open (every sheet read into its grid) and the number of non-empty cells:
//   bench_sheets PATH [REPEATS]
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "decode/workbook/sheets.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_sheets PATH [REPEATS]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int repeats = argc > 2 ? std::stoi(argv[2]) : 3;
    double best = 1e300;
    size_t cells = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto sheets = kavlo::Sheets::open(bytes);
        if (!sheets) {
            std::cerr << sheets.error().text << "\n";
            return 1;
        }
        cells = 0;
        for (const auto& sheet : sheets->sheets())
            for (const auto& cell : sheet.cells) cells += !cell.empty();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::cout << "{\"seconds\": " << best << ", \"cells\": " << cells << "}\n";
    return 0;
}
