// Runs a libFuzzer entry point without libFuzzer: every corpus file, then a fixed number
// of seeded mutations of them. Built with the ordinary compiler, it lets every test run
// smoke the fuzz target; the same entry point builds a real fuzzer under the fuzz preset.
//   sc_fuzz_NAME_replay [--mutations N] [--seed S] [--dict FILE] [--max-len BYTES] CORPUS_DIR_OR_FILE...
// With --max-len (as libFuzzer's -max_len, the most a mutation may grow to) one mutation in
// 64 also repeats a short piece up to a million times within it, so readers see huge and
// deeply nested inputs too.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Defined by the fuzz target this file is linked with; C linkage makes the names match.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Pieces every format shares, so mutations reach past the first character check.
const std::vector<std::string> kCommonTokens = {"{",     "}",    "[",       "]",           "\"",   ":",          ",",
                                                "null",  "true", "false",   "0",           "-1",   "4294967296", "1e39",
                                                "1e400", "-0.0", "\\u0000", "\"\\ud800\"", "\xff", "\n"};

// A libFuzzer dictionary: one "quoted piece" a line (optionally name=), with \\, \" and \xNN
// escapes; '#' starts a comment line.
std::vector<std::string> ReadDictionary(const fs::path& file, std::string& problem) {
    // An empty result is not a failure in itself, as a dictionary may hold only comments; the
    // caller must look at problem.
    std::vector<std::string> tokens;
    std::ifstream in(file);
    if (!in) {
        problem = "cannot read the dictionary " + file.string();
        return tokens;
    }
    std::string line;
    // Counting in the loop header keeps the number right across skipped blank and comment lines.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // The first and last quotes bound the piece, so a name= before it is ignored and quotes
        // inside need no search of their own. A lone quote finds itself twice and is refused.
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open == std::string::npos || close == open) {
            problem = file.string() + ":" + std::to_string(number) + ": a piece is written in double quotes";
            return {};
        }
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            // A backslash just before the closing quote has nothing to escape and is kept as it
            // is.
            if (line[i] != '\\' || i + 1 >= close) {
                token += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                // For "\x41B" the digits 41 give 'A'; i moves to the last digit and the loop's own
                // step goes on to B, giving AB.
                token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                token += line[++i];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Binary mode keeps every byte as stored. A file that can't be opened reads as empty, with no
// error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input being run, written out when it brings the program down, as libFuzzer would.
const std::string* running = nullptr;
std::string crashFile = "replay-crash-input";  // made absolute at start: a target may change folder

// An uncaught exception from the target ends up here too, since it finishes in abort. Restoring
// the default action and raising the signal again lets the process still die of it, so the caller
// sees a crash and not a normal exit.
extern "C" void SaveCrashingInput(int signal) {
    if (running) {
        if (FILE* out = std::fopen(crashFile.c_str(), "wb")) {
            std::fwrite(running->data(), 1, running->size(), out);
            std::fclose(out);
            std::fprintf(stderr, "the crashing input is in %s\n", crashFile.c_str());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Keeps a pointer, not a copy, so the input must outlive the call. The temporary that main passes
// from Mutate does: it lives to the end of that statement.
void Run(const std::string& input) {
    running = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<std::string> tokens, std::size_t maxLength)
        : tokens_(std::move(tokens)), maxLength_(maxLength), random_(seed) {}

    std::string Mutate(std::string input, const std::vector<std::string>& corpus) {
        const int edits = Pick(1, 4);
        for (int i = 0; i < edits; ++i) Edit(input, corpus);
        if (maxLength_ > 0) {
            if (Pick(0, 63) == 0) Flood(input);
            if (input.size() > maxLength_) input.resize(maxLength_);
        }
        return input;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // May return s.size(), one past the last character: insert, erase and substr accept it, and it
    // lets edits append. Indexing needs a check first.
    std::size_t At(const std::string& s) {
        return s.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, s.size())(random_);
    }

    void Edit(std::string& s, const std::vector<std::string>& corpus) {
        switch (Pick(0, 6)) {
            case 0:  // flip a bit
                // The end position is folded onto the last byte: in a string of 5, position 5
                // becomes 4. Flipping bit 0 turns '{' (0x7B) into 'z' (0x7A).
                if (!s.empty()) s[std::min(At(s), s.size() - 1)] ^= static_cast<char>(1 << Pick(0, 7));
                break;
            case 1:  // a random byte
                s.insert(At(s), 1, static_cast<char>(Pick(0, 255)));
                break;
            case 2: {  // drop a range
                const std::size_t from = At(s);
                // The length is cut off at the end of the string, so a range starting near the end
                // just drops less.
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
                // Needs at least one token; main starts the list from kCommonTokens, so it holds
                // even without a dictionary.
                s.insert(At(s), tokens_[static_cast<std::size_t>(Pick(0, static_cast<int>(tokens_.size()) - 1))]);
                break;
            case 5: {  // splice in part of another file
                // Relies on main refusing an empty corpus. The pick may be the base file itself,
                // or an empty one, which adds nothing.
                const std::string& other = corpus[static_cast<std::size_t>(Pick(0, static_cast<int>(corpus.size()) - 1))];
                const std::size_t from = At(other);
                s.insert(At(s), other.substr(from, static_cast<std::size_t>(Pick(1, 128))));
                break;
            }
            default: {  // replace a number-ish character with digits
                const std::size_t at = At(s);
                // The character is picked blindly, so {"a":5} may become {"a":-730} or lose its
                // brace to a number.
                if (at < s.size()) s.replace(at, 1, std::to_string(Pick(-1000, 100000)));
                break;
            }
        }
    }

    // A short piece repeated a thousand up to a million times; half the time the input ends
    // there, as a file cut off does (what follows would often close what the flood opened).
    void Flood(std::string& s) {
        std::string piece = s.substr(At(s), static_cast<std::size_t>(Pick(1, 8)));
        if (piece.empty()) piece = "[";
        const std::size_t at = At(s);
        if (Pick(0, 1) == 0) s.resize(at);
        const std::size_t room = maxLength_ > s.size() ? (maxLength_ - s.size()) / piece.size() : 0;
        const std::size_t times = std::min(room, std::size_t{1} << Pick(10, 20));
        std::string repeated;
        repeated.reserve(times * piece.size());
        for (std::size_t i = 0; i < times; ++i) repeated += piece;
        s.insert(at, repeated);
    }

    std::vector<std::string> tokens_;
    std::size_t maxLength_;
    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    long mutations = 0;
    std::uint64_t seed = 1;
    std::size_t maxLength = 0;  // 0: mutations grow as they will, and never flood
    std::vector<fs::path> files;
    std::vector<std::string> tokens = kCommonTokens;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--max-len" && i + 1 < argc) {
            maxLength = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--dict" && i + 1 < argc) {
            std::string problem;
            for (std::string& token : ReadDictionary(argv[++i], problem)) tokens.push_back(std::move(token));
            if (!problem.empty()) {
                std::cerr << problem << '\n';
                return 2;
            }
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
        std::cerr << "usage: " << argv[0]
                  << " [--mutations N] [--seed S] [--dict FILE] [--max-len BYTES] CORPUS_DIR_OR_FILE...\n";
        return 2;
    }
    crashFile = (fs::current_path() / crashFile).string();
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, SaveCrashingInput);
    std::vector<std::string> corpus;
    for (const fs::path& file : files) {
        corpus.push_back(ReadFile(file));
        Run(corpus.back());
    }
    Mutator mutator(seed, std::move(tokens), maxLength);
    for (long i = 0; i < mutations; ++i) {
        const std::string& base = corpus[static_cast<std::size_t>(i) % corpus.size()];
        Run(mutator.Mutate(base, corpus));
    }
    std::cout << "replayed " << corpus.size() << " corpus files and " << mutations << " mutations\n";
    return 0;
}
