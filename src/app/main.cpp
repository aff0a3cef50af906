#include <CLI/CLI.hpp>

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

namespace {

struct Options {
    bool headless = false;
    std::filesystem::path profile;
    std::uint64_t seed = 1;
    std::filesystem::path contentDir;
    std::vector<std::string> serviceOverrides;
    app::HeadlessOptions run;
};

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
        std::cerr << "sectorclear: the window front-end is not built yet; running headless\n";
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
    cli.add_option("--scene", options.run.scene, "Headless: the scene to start in");
    cli.add_option("--content", options.contentDir, "The content folder (default: the project's content/)");
    cli.add_option("--service", options.serviceOverrides,
                   "Override a service setting, e.g. primary.loadSuccessRate=0.5 (repeatable)");

    std::filesystem::path validateDir;
    bool types = false;
    CLI::App* validate = cli.add_subcommand("validate", "Check every scene and template file and exit");
    validate->add_option("CONTENT_DIR", validateDir, "The content folder (default: the project's content/)");
    validate->add_flag("--types", types, "Print the Markdown reference of every component type instead");

    CLI11_PARSE(cli, argc, argv);
    if (*validate && types) return PrintComponentReference(std::cout);
    if (*validate) return RunValidate(validateDir.empty() ? DefaultContentDir() : validateDir, std::cout);
    return RunGame(options);
}
