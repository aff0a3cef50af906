#include "app/ProgramHelp.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/ValidateCommand.h"

namespace app {

namespace {

std::string VersionText() {
    return fmt::format("sectorclear {}\ncontent: {}", SC_GAME_VERSION, std::filesystem::absolute(DefaultContentDir()).string());
}

// Every option in a group of what it is for; ones a later change adds without a group
// show under "Other".
void GroupOptions(CLI::App& cli) {
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"Playing", {"--profile", "--chapter", "--level", "--scene", "--content", "--seed", "--service", "--hints", "--watch"}},
        {"Window", {"--fullscreen", "--debug-view", "--screenshot", "--after"}},
        {"Headless runs",
         {"--headless", "--seconds", "--frames", "--speed", "--scenario", "--record", "--replay", "--clock-jump", "--check",
          "--transcript"}},
        {"The bot", {"--autoplay", "--skill", "--chapters", "--hang-seconds", "--hold-fire", "--commentary", "--attempt"}},
    };
    for (CLI::Option* option : cli.get_options()) {
        if (option != cli.get_help_ptr() && option->get_name() != "--version") option->group("Other");
    }
    for (const auto& [group, names] : groups) {
        for (const char* name : names) {
            if (CLI::Option* option = cli.get_option_no_throw(name)) option->group(group);
        }
    }
}

const char* HelpExamples() {
    return R"(Examples:
  sectorclear                                   play in a window (the menu, after the start-up screen)
  sectorclear --chapter 1 --level 3             straight into level 3 of chapter 1
  sectorclear --fullscreen                      play full screen (F11 switches)
  sectorclear --headless --autoplay --seconds 600 --transcript run.jsonl
                                                the bot plays ten minutes without a window
  sectorclear --headless --scenario tests/scenarios/first-run.scenario
                                                run a scenario script; exit 0 when it held
  sectorclear --screenshot shot.png --after 2   save a picture of the window after 2 s, then quit
  sectorclear validate                          check every content file
  sectorclear map GameplayChapter01 --all maps  draw every level of chapter 1 into maps/
  sectorclear balance --levels 2 --seeds 5      how chapter 2 plays for a novice, an average player, an expert

Keys, controller and settings: see the README, or the SETTINGS screen in the game.)";
}

}  // namespace

void AddHelpAndVersion(CLI::App& cli) {
    cli.set_version_flag(
        "--version", [] { return VersionText(); }, "Print the version and the content folder in use, then exit");
    GroupOptions(cli);
    cli.footer(HelpExamples());
}

}  // namespace app
