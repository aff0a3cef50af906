#include "app/ValidateCommand.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/GameSetup.h"
#include "app/LevelChecks.h"
#include "app/ShopChecks.h"
#include "app/MediaBindingChecks.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ComponentReference.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentLibrary.h"
#include "game/ads/AdsAssets.h"
#include "game/ads/AdsContent.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"
#include "game/menu/EpisodeSelectionController.h"
#include "game/startup/StartUpController.h"
#include "services/Services.h"
#include "services/config/ServicesConfigError.h"
#include "services/remote/LocalRemoteConfig.h"

namespace fs = std::filesystem;

namespace {

// The files besides scenes and templates, each read by the reader the game itself uses
// on them, so that validate accepts exactly what the game accepts.
std::vector<std::string> CheckServiceFiles(const fs::path& contentDir) {
    std::vector<std::string> problems;
    try {
        (void)services::ServicesSetup::FromContent(contentDir);
    } catch (const services::ServicesConfigError& e) {
        problems.push_back(e.what());
    }
    if (std::string problem = services::LocalRemoteConfig::CheckServerFile(contentDir / services::Services::kServerFileName);
        !problem.empty())
        problems.push_back(std::move(problem));
    return problems;
}

std::vector<std::string> CheckAdsFiles(const fs::path& contentDir) {
    std::vector<std::string> problems;
    // Resources of their own, read from this folder alone, as a game's would be.
    game::AdsAssets assets;
    assets.UseContent(contentDir);
    std::string error;
    if (const auto ids = assets.ids.Find(game::AdsIDS::kResourceName, error); !ids) {
        problems.push_back(error);
    } else {
        // The game runs with such an id left empty (only its ads are off); the file is still wrong.
        const fs::path file = assets.ids.directory() / (std::string(game::AdsIDS::kResourceName) + ".json");
        for (const std::string& bad : ids->badIds) problems.push_back(file.string() + ": " + bad);
    }
    error.clear();
    if (!assets.links.Find(game::StoreLinks::kResourceName, error)) problems.push_back(error);
    return problems;
}

// The scenes the game opens by name: without one of them it cannot start, or stops where
// it would go on.
std::vector<std::string> CheckNamedScenes(const fs::path& contentDir, const engine::ContentLibrary& library) {
    const std::pair<const char*, const char*> needed[] = {
        {app::kStartScene, "the game starts in this scene"},
        {game::StartUpController::kMenuScene, "the start-up scene opens this menu"},
        {game::EpisodeSelectionController::kChapterScenes[0], "the first chapter is played in this scene"},
        {game::EpisodeSelectionController::kChapterScenes[1], "the second chapter is played in this scene"},
    };
    const std::vector<std::string> names = library.SceneNames();
    std::vector<std::string> problems;
    for (const auto& [name, why] : needed) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            problems.push_back((contentDir / "scenes" / (std::string(name) + ".json")).string() + ": missing: " + why);
    }
    return problems;
}

// The window's sounds, which a build without a window never reads: the recipes file reads,
// and every clip has its recipe and every recipe its clip (the window plays a plain chime
// for a clip without one, and a recipe under a misspelt name is never heard).
std::vector<std::string> CheckSoundRecipes(const fs::path& contentDir, const engine::AudioClipCatalog& clips) {
    const fs::path file = contentDir / "audio" / engine::SoundRecipes::kFileName;
    engine::SoundRecipes recipes;
    if (std::string problem = recipes.LoadFile(file); !problem.empty()) return {problem};
    std::vector<std::string> problems;
    for (const std::string& clip : clips.Names()) {
        if (!recipes.Find(clip)) problems.push_back(file.string() + ": sounds: no recipe for the clip \"" + clip + "\"");
    }
    for (const std::string& name : recipes.Names()) {
        if (!clips.Contains(name))
            problems.push_back(file.string() + ": sounds." + name + ": a recipe for no clip of audio/clips.json");
    }
    return problems;
}

}  // namespace

int RunValidate(const fs::path& contentDir, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        out << contentDir.string() << ": no such content folder\n";
        return 1;
    }
    // Clip, material and animator names in the files are checked against the media.
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (const std::string problem = engine::UseMediaContent(*media, contentDir); !problem.empty()) {
        out << problem << '\n';
        return 1;
    }
    const engine::ContentLibrary library(contentDir, media);
    const std::size_t scenes = library.SceneNames().size();
    const std::size_t templates = library.TemplateNames().size();
    const std::vector<engine::LoadError> errors = library.ValidateAll();
    for (const engine::LoadError& error : errors) out << error.ToString() << '\n';
    std::size_t problems = errors.size();
    std::vector<std::string> more = CheckNamedScenes(contentDir, library);
    for (std::string& problem : CheckSoundRecipes(contentDir, media->Get<engine::AudioClipCatalog>()))
        more.push_back(std::move(problem));
    for (const std::string& problem : more) out << problem << '\n';
    problems += more.size();
    for (const auto& check : {CheckServiceFiles, CheckAdsFiles}) {
        for (const std::string& problem : check(contentDir)) {
            out << problem << '\n';
            ++problems;
        }
    }
    // The levels, animators and sound handlers are checked once every file reads; a broken
    // file would hide them anyway.
    if (errors.empty()) {
        std::vector<std::string> found = app::CheckLevels(contentDir);
        for (std::string& problem : app::CheckMediaBindings(library)) found.push_back(std::move(problem));
        for (std::string& problem : app::CheckShop(contentDir)) found.push_back(std::move(problem));
        for (const std::string& problem : found) out << problem << '\n';
        problems += found.size();
    }
    out << "checked " << scenes << (scenes == 1 ? " scene" : " scenes") << " and " << templates
        << (templates == 1 ? " template" : " templates") << ": ";
    if (problems == 0) {
        out << "all valid\n";
        return 0;
    }
    out << problems << (problems == 1 ? " problem" : " problems") << '\n';
    return 1;
}

int PrintComponentReference(std::ostream& out) {
    out << engine::ComponentReference(engine::ComponentRegistry::Instance()) << '\n';
    return 0;
}

fs::path DefaultContentDir() {
    std::error_code ec;
    auto isContent = [&](const fs::path& dir) { return fs::is_directory(dir / "scenes", ec); };
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An installed program's own content comes first: a content/ in the folder it was
    // started from is no business of an installed game.
    if (!exe.empty()) {
        const fs::path installed = (exe.parent_path() / SC_CONTENT_FROM_PROGRAM).lexically_normal();
        if (isContent(installed)) return installed;
    }
    if (isContent("content")) return "content";
    if (!exe.empty()) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (isContent(dir / "content")) return dir / "content";
            if (dir == dir.root_path()) break;
        }
    }
    return "content";
}
