// Feeds any bytes to the program's command line: the input is split into arguments at
// newlines and handed to app::RunProgram as main() would. The run is kept off the real
// profile and content: it always gets a scratch --profile and a scratch copy of --content,
// runs in a scratch working folder with the data and cache folders pointed there too, and
// arguments naming another folder (a '/') or a profile or content of their own are dropped.
// Frames are capped so a run ends in a moment; validate (a slow reader of the whole content,
// with tests of its own) and map --all (a picture of every level) are left out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "support/ScratchFolder.h"

#ifndef SC_SOURCE_DIR
#error "SC_SOURCE_DIR names the project folder, for its content"
#endif

namespace {

namespace fs = std::filesystem;

// Set up once: the scratch folder becomes home, data and cache folder; its work/ is the
// working folder of each run.
const fs::path& Home() {
    static const fs::path home = [] {
        const fs::path folder = fuzzing::ScratchFolder::Get().path();
        const fs::path content = folder / "content";
        fs::copy(fs::path(SC_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        fs::create_directories(folder / "work");
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        return folder;
    }();
    return home;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Arguments that could reach past the scratch folder or make a run long.
bool Dropped(std::string_view arg) {
    if (arg.find('/') != std::string_view::npos) return true;
    for (std::string_view option : {"--profile", "--content", "--frames", "--seconds", "--speed", "--after", "--screenshot"})
        if (StartsWith(arg, option)) return true;
    return arg == "validate" || StartsWith(arg, "--all");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& home = Home();
    const std::string profile = (home / "profile" / "profile.db").string();
    const std::string content = (home / "content").string();
    std::vector<std::string> args = {"sectorclear", "--profile", profile, "--content", content, "--frames", "3"};
    std::string arg;
    std::istringstream lines{std::string(fuzzing::AsText(data, size))};
    while (std::getline(lines, arg) && args.size() < 64) {
        arg = arg.substr(0, arg.find('\0'));  // as main() would see it: argv's texts end at a NUL
        if (!Dropped(arg)) args.push_back(arg);
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    // Only for the run: libFuzzer's own paths are relative to the folder it was started in.
    const fs::path started = fs::current_path();
    fs::current_path(home / "work");
    const int status = app::RunProgram(static_cast<int>(args.size()), argv.data(), out, err);
    fs::current_path(started);
    if (status < 0 || status > 2) std::abort();                               // main() documents 0, 1 and 2
    if (status != 0 && err.str().empty() && out.str().empty()) std::abort();  // a refusal says why
    return 0;
}
