#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/ValidateCommand.h"
#include "engine/core/Engine.h"
#include "engine/settings/ProfilePath.h"
#include "engine/settings/SettingsStoreError.h"
#include "engine/settings/SqliteSettingsStore.h"

#ifdef SC_WITH_WINDOW
#include "app/window/WindowRunner.h"
#endif

namespace {

struct Options {
    bool headless = false;
    std::filesystem::path profile;
    std::uint64_t seed = 1;
    std::filesystem::path contentDir;
    std::vector<std::string> serviceOverrides;
    app::HeadlessOptions run;
    std::filesystem::path screenshot;
    double screenshotAfter = 1.0;
    bool fullscreen = false;
    bool debugView = false;
};

bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

#ifdef SC_WITH_WINDOW
int RunWindow(engine::Engine& engine, const Options& options, const std::filesystem::path& contentDir) {
    desktop::WindowOptions window;
    window.scene = options.run.scene;
    window.contentDir = contentDir;
    window.fullscreen = options.fullscreen;
    window.debugView = options.debugView;
    window.screenshot = options.screenshot;
    window.screenshotAfter = options.screenshotAfter;
    return desktop::WindowRunner(engine, std::cout).Run(window);
}
#endif

// The profile store; a file that is not ours, or cannot be opened, stops the program
// before anything could overwrite it.
std::unique_ptr<engine::SettingsStore> OpenProfile(const std::filesystem::path& requested) {
    const std::filesystem::path file = requested.empty() ? engine::DefaultProfilePath() : requested;
    return engine::SqliteSettingsStore::Open(file);
}

int RunGame(const Options& options) {
    engine::EngineOptions engineOptions;
    try {
        engineOptions.settings = OpenProfile(options.profile);
    } catch (const engine::SettingsStoreError& e) {
        std::cerr << "sectorclear: " << e.what() << "\n";
        return 1;
    }
    engineOptions.seed = options.seed;
    engine::Engine engine(std::move(engineOptions));
    app::GameSetupOptions setup;
    setup.contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    setup.dataDir = options.profile.empty() ? engine::DefaultDataDir() : options.profile.parent_path();
    setup.serviceOverrides = options.serviceOverrides;
    setup.headless = options.headless;
    if (std::string problem = app::SetUpGame(engine, setup); !problem.empty()) {
        std::cerr << "sectorclear: " << problem << "\n";
        return 1;
    }
    if (!options.headless) {
#ifdef SC_WITH_WINDOW
        if (DisplayPresent()) return RunWindow(engine, options, setup.contentDir);
        if (!options.screenshot.empty()) {
            std::cerr << "sectorclear: --screenshot needs a display (run it under xvfb-run on a machine without one)\n";
            return 1;
        }
        std::cerr << "sectorclear: no display; running headless\n";
#else
        std::cerr << "sectorclear: this build has no window front-end; running headless\n";
#endif
    }
    return app::HeadlessRunner(engine, std::cout).Run(options.run);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Sector Clear, a third-person shooter"};
    Options options;
    cli.add_flag("--headless", options.headless, "Run without a window, printing the debug log");
    cli.add_option("--profile", options.profile, "The profile store file (default: the XDG data folder)");
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
    cli.add_option("--seconds", options.run.seconds, "Headless: game seconds to run")->check(CLI::PositiveNumber);
    cli.add_option("--scene", options.run.scene, "The scene to start in");
    cli.add_option("--screenshot", options.screenshot, "Window: save a PNG of the window to FILE, then quit");
    cli.add_option("--after", options.screenshotAfter, "Window: seconds to play before --screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--fullscreen", options.fullscreen, "Window: start full screen (F11 switches)");
    cli.add_flag("--debug-view", options.debugView, "Window: start with the debug view open (F1)");
    cli.add_option("--content", options.contentDir, "The content folder (default: the project's content/)");
    cli.add_option("--service", options.serviceOverrides,
                   "Override a service setting, e.g. primary.loadSuccessRate=0.5 (repeatable)");

    std::filesystem::path validateDir;
    CLI::App* validate = cli.add_subcommand("validate", "Check every scene and template file and exit");
    validate->add_option("CONTENT_DIR", validateDir, "The content folder (default: the project's content/)");

    CLI11_PARSE(cli, argc, argv);
    if (*validate) return RunValidate(validateDir.empty() ? DefaultContentDir() : validateDir, std::cout);
    return RunGame(options);
}
