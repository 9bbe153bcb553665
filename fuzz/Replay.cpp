// Runs saved inputs through a fuzzer's code without libFuzzer, so that the ordinary build and its tests replay every
// seed and every finding. Arguments are files or folders of files; a folder that doesn't exist holds nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzInput.h"

namespace {

void Replay(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::printf("%s\n", file.filename().c_str());
    std::fflush(stdout);  // so that a crash shows which input it was
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_regular_file(path)) files.push_back(path);
        if (!std::filesystem::is_directory(path)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry);
    }
    if (files.empty()) {
        std::fprintf(stderr, "No inputs to replay\n");
        return 1;
    }
    for (const auto& file : files) Replay(file);
    std::printf("Replayed %zu inputs\n", files.size());
    return 0;
}
