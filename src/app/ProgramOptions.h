#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Program.h"

namespace CLI {
class App;
}

namespace app {

// What the command line asks of a run of the game (every option but the tools' own).
struct ProgramOptions {
    bool headless = false;
    std::filesystem::path profile;
    std::uint64_t seed = 1;
    std::filesystem::path contentDir;
    std::vector<std::string> serviceOverrides;
    std::filesystem::path transcript;
    std::filesystem::path scenario;
    bool check = false;
    bool autoplay = false;
    bool hints = false;  // the bot and headless runs show the first-time hints too
    bool commentary = false;
    std::string skill = "expert";   // the autoplay's hands and habits
    std::filesystem::path attempt;  // a balance attempt: its result goes here
    bool watch = false;             // reload the level when the content changes
    int chapters = 2;               // the autoplay plays this many chapters
    double hangSeconds = 240;
    double holdFireSeconds = 0;
    double clockJumpHours = 0;  // 0: the clock only moves with the game
    std::filesystem::path record;
    std::filesystem::path replay;
    int chapter = 0;  // 1-based on the command line; 0: not given
    int level = 0;
    HeadlessOptions run;
    WindowRequest window;

    // The content folder and the profile store file, the defaults when none is given.
    std::filesystem::path ContentFolder() const;
    std::filesystem::path ProfileFile() const;
    // The first chapter the bot plays.
    int FirstChapter() const { return chapter > 0 ? chapter : 1; }
    // What the options ask together that cannot be: a level past its chapter's last, a bot
    // starting past the chapters it plays, a service setting that does not exist, an output
    // over what the game keeps. Before the profile is opened; empty when the run may start.
    std::string CheckTogether() const;
};

// Adds every option of a game run, in the groups --help shows (ProgramHelp).
void AddProgramOptions(CLI::App& cli, ProgramOptions& options);

// The gameplay scene of a chapter, as the menu names it.
std::string ChapterScene(int chapter);

}  // namespace app
