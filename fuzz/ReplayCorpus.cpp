// Feeds every file of a corpus folder to the fuzz target linked beside it, the way
// libFuzzer replays a corpus: a broken property aborts, so the test fails on that input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size);

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code Error;
    std::vector<std::filesystem::path> Inputs;
    for (const auto &Entry : std::filesystem::directory_iterator(argv[1], Error))
        if (Entry.is_regular_file())
            Inputs.push_back(Entry.path());
    if (Error || Inputs.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[1]);
        return 1;
    }
    for (const std::filesystem::path &Path : Inputs) {
        std::ifstream File(Path, std::ios::binary);
        const std::vector<unsigned char> Bytes{std::istreambuf_iterator<char>(File), {}};
        std::fprintf(stderr, "%s\n", Path.filename().c_str());
        LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
    }
    std::printf("%zu inputs replayed\n", Inputs.size());
    return 0;
}
