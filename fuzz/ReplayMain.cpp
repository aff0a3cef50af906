// Runs a libFuzzer entry point without libFuzzer: every corpus file, then a fixed number
// of seeded mutations of them. Built with the ordinary compiler, it lets every test run
// smoke the fuzz target; the same entry point builds a real fuzzer under the fuzz preset.
//   sc_fuzz_scene_replay [--mutations N] [--seed S] CORPUS_DIR_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Pieces of the scene format, so mutations reach past the JSON parser.
const std::vector<std::string> kTokens = {
    "{", "}", "[", "]", "\"", ":", ",", "\"@", "@", "/", ".", "#1", "null", "true", "false", "0", "-1",
    "4294967296", "1e39", "1e400", "-0.0", "\"version\": 2", "\"objects\"", "\"children\"", "\"components\"",
    "\"fields\"", "\"type\"", "\"id\"", "\"template\"", "\"overrides\"", "\"transform\"", "\"position\"",
    "\"FuzzProbe\"", "\"Crate\"", "\"Stack\"", "\"Loop\"", "\"Broken\"", "\"Input\"", "\"../x\"", "\"@crate\"",
    "\"@top.lid\"", "\"target\"", "\"method\"", "\"arg\"", "\"onFire\"", "/*", "*/", "//", "\\u0000", "\"\\ud800\"",
    "\xff", "\n"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string Mutate(std::string input, const std::vector<std::string>& corpus) {
        const int edits = Pick(1, 4);
        for (int i = 0; i < edits; ++i) Edit(input, corpus);
        return input;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::size_t At(const std::string& s) { return s.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, s.size())(random_); }

    void Edit(std::string& s, const std::vector<std::string>& corpus) {
        switch (Pick(0, 6)) {
            case 0:  // flip a bit
                if (!s.empty()) s[std::min(At(s), s.size() - 1)] ^= static_cast<char>(1 << Pick(0, 7));
                break;
            case 1:  // a random byte
                s.insert(At(s), 1, static_cast<char>(Pick(0, 255)));
                break;
            case 2: {  // drop a range
                const std::size_t from = At(s);
                s.erase(from, static_cast<std::size_t>(Pick(1, 16)));
                break;
            }
            case 3: {  // repeat a range
                const std::size_t from = At(s);
                const std::string piece = s.substr(from, static_cast<std::size_t>(Pick(1, 64)));
                s.insert(At(s), piece);
                break;
            }
            case 4:  // a format token
                s.insert(At(s), kTokens[static_cast<std::size_t>(Pick(0, static_cast<int>(kTokens.size()) - 1))]);
                break;
            case 5: {  // splice in part of another file
                const std::string& other = corpus[static_cast<std::size_t>(Pick(0, static_cast<int>(corpus.size()) - 1))];
                const std::size_t from = At(other);
                s.insert(At(s), other.substr(from, static_cast<std::size_t>(Pick(1, 128))));
                break;
            }
            default: {  // replace a number-ish character with digits
                const std::size_t at = At(s);
                if (at < s.size()) s.replace(at, 1, std::to_string(Pick(-1000, 100000)));
                break;
            }
        }
    }

    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    long mutations = 0;
    std::uint64_t seed = 1;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (fs::is_regular_file(arg)) {
            files.emplace_back(arg);
        } else {
            std::cerr << "no such corpus file or folder: " << arg << '\n';
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "usage: " << argv[0] << " [--mutations N] [--seed S] CORPUS_DIR_OR_FILE...\n";
        return 2;
    }
    std::vector<std::string> corpus;
    for (const fs::path& file : files) {
        corpus.push_back(ReadFile(file));
        Run(corpus.back());
    }
    Mutator mutator(seed);
    for (long i = 0; i < mutations; ++i) {
        const std::string& base = corpus[static_cast<std::size_t>(i) % corpus.size()];
        Run(mutator.Mutate(base, corpus));
    }
    std::cout << "replayed " << corpus.size() << " corpus files and " << mutations << " mutations\n";
    return 0;
}
