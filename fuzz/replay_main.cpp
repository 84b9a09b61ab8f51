// Replays a fuzz target's corpus without libFuzzer: every file named, or found in a folder
// named, is handed to the target's entry point once. Linked with each target into the normal
// build and run by ctest, so that every finding kept in fuzz/corpus stays fixed.
//   fuzz_parse_replay fuzz/corpus/fuzz_parse [more files or folders]
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::cout << file.string() << " (" << bytes.size() << " bytes)" << std::endl;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            replay(path);
            ++replayed;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) replay(file);
        replayed += files.size();
    }
    if (replayed == 0) {
        std::cerr << "nothing to replay\n";
        return 1;
    }
    std::cout << replayed << " inputs replayed" << std::endl;
    return 0;
}
