#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstddef>
#include <optional>

#include "app/LevelChecks.h"
#include "app/OptionChecks.h"
#include "app/OutputPaths.h"
#include "app/ValidateCommand.h"
#include "app/bot/PilotSkill.h"
#include "engine/settings/ProfilePath.h"
#include "services/config/ServicesConfig.h"
#include "services/config/ServicesConfigError.h"

namespace app {

namespace {

// --level names a level the chapter has: past its last one the game would start a level
// that is not there.
std::string CheckLevelInChapter(const std::filesystem::path& contentDir, int chapter, int level) {
    if (chapter <= 0 || level <= 0) return {};
    const std::optional<std::size_t> levels = LevelCount(contentDir, ChapterScene(chapter));
    if (!levels || static_cast<std::size_t>(level) <= *levels) return {};  // a scene that does not read says so itself
    return fmt::format("--level {}: chapter {} has {} level{}", level, chapter, *levels, *levels == 1 ? "" : "s");
}

std::string CheckSkill(const std::string& text) {
    return PilotSkill::Named(text) ? std::string() : "must be novice, average or expert, got \"" + text + "\"";
}

// A bad override is a bad command line: refused before the profile is opened or created.
std::string CheckServiceOverrides(const std::vector<std::string>& assignments) {
    for (const std::string& assignment : assignments) {
        try {
            services::ServicesConfig().ApplyOverride(assignment);
        } catch (const services::ServicesConfigError& e) {
            return e.what();
        }
    }
    return {};
}

void AddPlayingOptions(CLI::App& cli, ProgramOptions& options) {
    cli.add_option("--profile", options.profile, "The profile store file (default: the XDG data folder)")->check(CheckNotEmpty);
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers (0 to 2^64-1)")->check(CheckSeed);
    cli.add_flag("--watch", options.watch,
                 "Reload the scene in place whenever a content file changes; a change that does not validate is shown "
                 "and the last good version plays on");
    cli.add_flag("--hints", options.hints,
                 "Show the first-time hints of a new profile's first level in a bot or headless run too (a replay needs it "
                 "as its recording had it)");
    auto* chapter =
        cli.add_option("--chapter", options.chapter, "Start in this chapter's level (1 or 2)")->check(CLI::Range(1, 2));
    cli.add_option("--level", options.level, "With --chapter: the level to start (1-based)")
        ->check(CLI::Range(1, 99))
        ->needs(chapter);
    cli.add_option("--scene", options.run.scene, "The scene to start in")->check(CheckNotEmpty);
    cli.add_option("--content", options.contentDir, "The content folder (default: the project's content/)")->check(CheckNotEmpty);
    cli.add_option("--service", options.serviceOverrides,
                   "Override a service setting, e.g. primary.loadSuccessRate=0.5 (repeatable)");
}

void AddHeadlessOptions(CLI::App& cli, ProgramOptions& options) {
    cli.add_flag("--headless", options.headless, "Run without a window, printing the debug log");
    cli.add_option("--seconds", options.run.seconds, "Headless: seconds of play to run")->check(CheckSeconds);
    cli.add_option("--frames", options.run.frames, "Headless: frames to run")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
    cli.add_option_function<std::string>(
           "--speed", [&options](const std::string& speed) { options.run.speed = speed == "max" ? 0 : std::stod(speed); },
           "Headless: times real time, or max (default)")
        ->check(CheckSpeed);
    cli.add_option("--scenario", options.scenario,
                   "Headless: run the steps of a scenario FILE; exit 0 only if every expectation held")
        ->check(CheckNotEmpty);
    cli.add_option("--clock-jump", options.clockJumpHours,
                   "Headless: after each level's result the run's clock moves on HOURS, as for a player coming back later")
        ->check(NumberFrom(0, 24 * 366, "hours"));
    cli.add_option("--record", options.record, "Headless: write every input, by frame, to FILE")->check(CheckNotEmpty);
    cli.add_option("--replay", options.replay, "Headless: feed the inputs of a --record FILE back (same --seed and start)")
        ->check(CheckNotEmpty);
    cli.add_flag("--check", options.check,
                 "Check the run's rules as it goes (supplies, stars, cash, rewards, results); exit 1 if one breaks");
    cli.add_option("--transcript", options.transcript, "Write the run's events as JSON lines to FILE")->check(CheckNotEmpty);
}

void AddBotOptions(CLI::App& cli, ProgramOptions& options) {
    cli.add_flag("--autoplay", options.autoplay, "A bot plays the game through its buttons and the character's inputs");
    cli.add_flag("--commentary", options.commentary, "One line per event worth seeing instead of the debug log");
    cli.add_option("--skill", options.skill, "Autoplay: how well the bot plays: novice, average or expert (default)")
        ->check(CheckSkill);
    cli.add_option("--chapters", options.chapters, "Autoplay: the last chapter to play through (1 or 2; default 2)")
        ->check(CLI::Range(1, 2));
    cli.add_option("--hang-seconds", options.hangSeconds,
                   "Autoplay: end with status 3 after this many game seconds without progress (default 240)")
        ->check(NumberFrom(1, kMaxSeconds, "seconds"));
    cli.add_option("--hold-fire", options.holdFireSeconds,
                   "Autoplay: for this many game seconds of every level only walk, so the enemies bring the player down")
        ->check(NumberFrom(0, 24 * 3600, "seconds"));
    // One attempt of `balance`, which runs each one as a program of its own.
    cli.add_option("--attempt", options.attempt,
                   "Autoplay: end at the level's first result and write how it went to FILE (what balance runs)")
        ->check(CheckNotEmpty)
        ->needs(cli.get_option("--autoplay"))
        ->needs(cli.get_option("--chapter"));
}

void AddWindowOptions(CLI::App& cli, ProgramOptions& options) {
    cli.add_option("--screenshot", options.window.screenshot, "Window: save a PNG of the window to FILE, then quit")
        ->check(CheckNotEmpty);
    cli.add_option("--after", options.window.screenshotAfter, "Window: seconds to play before --screenshot")
        ->check(NumberFrom(0, 3600, "seconds"));
    cli.add_flag("--fullscreen", options.window.fullscreen, "Window: start full screen (F11 switches)");
    cli.add_flag("--debug-view", options.window.debugView, "Window: start with the debug view open (F1)");
}

// Options that cannot go together, whichever groups they are in.
void ExcludeEachOther(CLI::App& cli) {
    CLI::Option* record = cli.get_option("--record");
    CLI::Option* replay = cli.get_option("--replay");
    CLI::Option* scenario = cli.get_option("--scenario");
    replay->excludes(record)->excludes(cli.get_option("--autoplay"))->excludes(scenario);
    record->excludes(scenario);
    // A recording keeps no clock jumps, so its replay would see other dates.
    cli.get_option("--clock-jump")->excludes(record)->excludes(replay);
}

}  // namespace

std::filesystem::path ProgramOptions::ContentFolder() const { return contentDir.empty() ? DefaultContentDir() : contentDir; }

std::filesystem::path ProgramOptions::ProfileFile() const { return profile.empty() ? engine::DefaultProfilePath() : profile; }

std::string ProgramOptions::CheckTogether() const {
    if (std::string problem = CheckLevelInChapter(ContentFolder(), chapter, level); !problem.empty()) return problem;
    if (autoplay && chapter > chapters)
        return fmt::format("--chapter {} starts past --chapters {}: the bot would have nothing to play", chapter, chapters);
    if (std::string problem = CheckServiceOverrides(serviceOverrides); !problem.empty()) return problem;
    return CheckOutputs({{"--transcript", transcript}, {"--record", record}, {"--screenshot", window.screenshot}}, ProfileFile(),
                        ContentFolder(), {{"--scenario", scenario}, {"--replay", replay}});
}

void AddProgramOptions(CLI::App& cli, ProgramOptions& options) {
    AddPlayingOptions(cli, options);
    AddHeadlessOptions(cli, options);
    AddBotOptions(cli, options);
    AddWindowOptions(cli, options);
    ExcludeEachOther(cli);
}

std::string ChapterScene(int chapter) { return fmt::format("GameplayChapter{:02}", chapter); }

}  // namespace app
