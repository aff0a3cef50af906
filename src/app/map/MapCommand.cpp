/*
 * Runs the game headless for a few frames and draws the level that then stands in the scene into
 * PNG files. RunMap makes either one picture or a folder of them; for a folder it first asks
 * LevelCount how many levels the scene holds, then calls DrawLevel for each number. Both helpers
 * set up an engine of their own and hand problems back as text, where empty means success. RunMap
 * prints that text to the error stream and turns the outcome into an exit code of 0 or 1.
 */
#include "app/map/MapCommand.h"

#include <charconv>

#include <fmt/format.h>

#include "app/GameSetup.h"
#include "app/map/LevelMap.h"
#include "app/map/MapPicture.h"
#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"

namespace app {

namespace {

constexpr int kPictureWidth = 1200;
constexpr int kPictureHeight = 900;

// The chapter a gameplay scene holds, from its name ("GameplayChapter02" is chapter 1).
int ChapterOf(const std::string& scene) {
    const auto digits = scene.find_last_not_of("0123456789");
    // A name made only of digits, or an empty one, gives npos; a name with no digits at its end
    // makes digits + 1 equal the size. Both count as chapter 0.
    if (digits == std::string::npos || digits + 1 >= scene.size()) return 0;
    // Any run of digits may come from the command line; one past an int names no chapter.
    int number = 0;
    const auto [end, error] = std::from_chars(scene.data() + digits + 1, scene.data() + scene.size(), number);
    if (error != std::errc()) return 0;
    // "02" is read as 2 and gives 1, while "00" would give -1 and is raised to 0.
    return std::max(0, number - 1);
}

// A fresh engine with the level chosen as the episode list would choose it, then one
// frame, in which the level controller switches that level on.
std::string DrawLevel(const MapOptions& options, int level, const std::filesystem::path& file) {
    engine::Engine engine;
    GameSetupOptions setup;
    setup.contentDir = options.contentDir;
    setup.headless = true;
    if (std::string problem = SetUpGame(engine, setup); !problem.empty()) return problem;
    game::PlayerProfile profile(engine.settings());
    profile.SetChapter(ChapterOf(options.scene));
    // Levels count from 1 on the command line but from 0 in the profile and in LevelMap::Gather,
    // so level 3 is stored as 2. The choice is made before the scene loads, so it is in place when
    // the scene starts.
    profile.SetLevelNo(level - 1);
    if (!engine.scenes().Exists(options.scene)) return "no scene named \"" + options.scene + "\"";
    engine.scenes().Load(options.scene);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    if (engine.scenes().activeSceneName() != options.scene) return engine.scenes().lastFailure();
    std::string error;
    const LevelMap map = LevelMap::Gather(engine, level - 1, error);
    if (!error.empty()) return error;
    MapPicture picture(kPictureWidth, kPictureHeight, LevelMap::kBackground);
    map.Draw(picture, fmt::format("{} level {}", options.scene, level));
    return picture.WritePng(file);
}

int LevelCount(const MapOptions& options, std::string& error) {
    engine::Engine engine;
    GameSetupOptions setup;
    setup.contentDir = options.contentDir;
    setup.headless = true;
    // The assignment inside the condition leaves the problem in the caller's `error`, and the 0
    // tells RunMap to look there.
    if (error = SetUpGame(engine, setup); !error.empty()) return 0;
    engine.scenes().Load(options.scene);
    engine.Step(1.0f / 60);
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || !manager->Levels) {
        error = engine.scenes().lastFailure().empty() ? "the scene has no level controller with its levels"
                                                      : engine.scenes().lastFailure();
        return 0;
    }
    // Each direct child of the Levels object counts as one level.
    return static_cast<int>(manager->Levels->childCount());
}

}  // namespace

int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err) {
    if (options.allFolder.empty()) {
        const std::filesystem::path file =
            options.output.empty() ? std::filesystem::path(fmt::format("{}-level-{}.png", options.scene, options.level))
                                   : options.output;
        if (std::string problem = DrawLevel(options, options.level, file); !problem.empty()) {
            err << "sectorclear map: " << problem << "\n";
            return 1;
        }
        out << "wrote " << file.string() << "\n";
        return 0;
    }
    std::string error;
    const int levels = LevelCount(options, error);
    if (levels == 0) {
        err << "sectorclear map: " << (error.empty() ? "the scene has no levels" : error) << "\n";
        return 1;
    }
    std::error_code ignored;
    // With an error code the call does not throw. A folder that could not be made shows up below,
    // as each picture fails to be written.
    std::filesystem::create_directories(options.allFolder, ignored);
    int failures = 0;
    for (int level = 1; level <= levels; ++level) {
        const std::filesystem::path file = options.allFolder / fmt::format("{}-level-{}.png", options.scene, level);
        if (std::string problem = DrawLevel(options, level, file); !problem.empty()) {
            err << "sectorclear map: level " << level << ": " << problem << "\n";
            // One bad level does not stop the others; the exit code still ends up as 1.
            ++failures;
            continue;
        }
        out << "wrote " << file.string() << "\n";
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace app
