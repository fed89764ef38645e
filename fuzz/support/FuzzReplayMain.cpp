// Runs a fuzz target's entry point over files, as the normal test run does
// with each target's corpus/ and regressions/ folders. A folder named on the
// command line that does not exist counts as empty; a corpus that holds no
// file at all fails, so a target cannot lose its seeds unnoticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    size_t total = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path folder = argv[i];
        const auto files = filesIn(folder);
        if (i == 1 && files.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", folder.c_str());
            return 1;
        }
        for (const auto& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A copy of exactly the input's size, so that a read past it is caught as under libFuzzer.
            std::vector<uint8_t> input(bytes);
            std::printf("%s (%zu bytes)\n", path.filename().c_str(), input.size());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
            ++total;
        }
    }
    std::printf("%zu inputs replayed\n", total);
    return 0;
}
