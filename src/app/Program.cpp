#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "app/GameRun.h"
#include "app/OptionChecks.h"
#include "app/OutputPaths.h"
#include "app/ProgramHelp.h"
#include "app/ProgramOptions.h"
#include "app/ValidateCommand.h"
#include "app/balance/BalanceCommand.h"
#include "app/map/MapCommand.h"
#include "engine/settings/ProfilePath.h"
#include "engine/settings/SettingsStoreError.h"

namespace app {

namespace {

struct ValidateRequest {
    std::filesystem::path contentDir;
    bool types = false;
};

CLI::App* AddValidateCommand(CLI::App& cli, ValidateRequest& request) {
    CLI::App* validate = cli.add_subcommand("validate", "Check every scene and template file and exit");
    validate->add_option("CONTENT_DIR", request.contentDir, "The content folder (default: the project's content/)")
        ->check(CheckNotEmpty);
    validate->add_flag("--types", request.types, "Print the Markdown reference of every component type instead");
    return validate;
}

CLI::App* AddMapCommand(CLI::App& cli, MapOptions& map) {
    CLI::App* command = cli.add_subcommand("map", "Write top-down pictures of a gameplay scene's levels");
    command->add_option("SCENE", map.scene, "The gameplay scene, e.g. GameplayChapter01")->required()->check(CheckNotEmpty);
    command->add_option("--level", map.level, "The level to draw (1-based)")->check(CLI::Range(1, 99));
    command->add_option("-o,--output", map.output, "The PNG file (default: SCENE-level-N.png)")->check(CheckNotEmpty);
    command->add_option("--all", map.allFolder, "Draw every level into this folder instead")->check(CheckNotEmpty);
    command->add_option("--content", map.contentDir, "The content folder (default: the project's content/)")
        ->check(CheckNotEmpty);
    return command;
}

// The pictures of `map` land neither in the content nor on the player's profile.
int RunMapCommand(MapOptions map, std::ostream& out, std::ostream& err) {
    if (map.contentDir.empty()) map.contentDir = DefaultContentDir();
    std::filesystem::path profile;
    try {
        profile = engine::DefaultProfilePath();
    } catch (const engine::SettingsStoreError&) {
        // no home folder, so no profile there to keep
    }
    if (std::string problem = CheckOutputs({{"-o", map.output}, {"--all", map.allFolder}}, profile, map.contentDir, {});
        !problem.empty()) {
        err << "sectorclear: " << problem << "\n";
        return 2;
    }
    return RunMap(map, out, err);
}

int RunGameAsked(const ProgramOptions& options, const WindowLauncher& window, std::ostream& out, std::ostream& err) {
    try {
        if (std::string problem = options.CheckTogether(); !problem.empty()) {
            err << "sectorclear: " << problem << "\n";
            return 2;
        }
        return GameRun(options, window, out, err).Run();
    } catch (const engine::SettingsStoreError& e) {
        // Writes are guarded; this is a read or an open failing mid-run.
        err << "sectorclear: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err, WindowLauncher window) {
    CLI::App cli{"Sector Clear, a third-person shooter"};
    ProgramOptions options;
    AddProgramOptions(cli, options);
    BalanceOptions balance;
    CLI::App* balanceCommand = AddBalanceCommand(cli, balance);
    MapOptions map;
    CLI::App* mapCommand = AddMapCommand(cli, map);
    ValidateRequest validate;
    CLI::App* validateCommand = AddValidateCommand(cli, validate);
    AddHelpAndVersion(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = cli.exit(e, out, err);  // prints the help or the problem
        return status == 0 ? 0 : 2;
    }
    if (*validateCommand && validate.types) return PrintComponentReference(out);
    if (*validateCommand) return RunValidate(validate.contentDir.empty() ? DefaultContentDir() : validate.contentDir, out);
    if (*balanceCommand) {
        if (balance.contentDir.empty()) balance.contentDir = DefaultContentDir();
        return RunBalance(balance, out, err);
    }
    if (*mapCommand) return RunMapCommand(map, out, err);
    return RunGameAsked(options, window, out, err);
}

}  // namespace app
