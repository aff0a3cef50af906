/*
 * Readies an engine for play in a fixed order: media, scene content, ads, player settings, then
 * services. SetUpGame stops at a media problem before anything else is installed, and
 * InstallServices supplies the final result. Problems travel as text, with empty meaning success.
 */
#include "app/GameSetup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "game/ads/AdsContent.h"
#include "game/settings/PlayerSettings.h"
#include "services/Services.h"
#include "services/config/ServicesConfigError.h"

namespace app {

namespace {

// Matches only at the start of an assignment: "timing" is found in "timing=frame" but not in
// "primary.timing=frame".
bool SetsKey(const std::vector<std::string>& overrides, const std::string& key) {
    return std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) { return o.rfind(key + "=", 0) == 0; });
}

std::string InstallServices(engine::Engine& engine, const GameSetupOptions& options) {
    // Only a ServicesConfigError becomes a returned problem; other exceptions go on to the caller.
    // A throw while reading or overriding the config skips Install.
    try {
        services::ServicesSetup setup = services::ServicesSetup::FromContent(options.contentDir);
        setup.dataDir = options.dataDir;
        // Frame timing is only a default: an override that names the key keeps it out.
        if (options.headless && !SetsKey(options.serviceOverrides, "timing")) setup.config.ApplyOverride("timing=frame");
        for (const std::string& assignment : options.serviceOverrides) setup.config.ApplyOverride(assignment);
        engine.System<services::Services>().Install(std::move(setup));
    } catch (const services::ServicesConfigError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

std::string SetUpGame(engine::Engine& engine, const GameSetupOptions& options) {
    if (std::string problem = engine::UseMediaContent(engine.media(), options.contentDir); !problem.empty()) return problem;
    engine::ContentLibrary(options.contentDir, engine.sharedMedia()).Install(engine);
    game::UseAdsContent(engine, options.contentDir);
    // The player's stored settings (volumes first) hold from the first frame.
    game::PlayerSettings::Of(engine).firstTimeHints = options.firstTimeHints;
    return InstallServices(engine, options);
}

}  // namespace app
