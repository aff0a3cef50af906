#include "app/ValidateCommand.h"

#include <system_error>

#include "app/LevelChecks.h"
#include "app/MediaBindingChecks.h"
#include "engine/platform/MediaCatalogs.h"
#include "engine/scene/ComponentReference.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentLibrary.h"
#include "game/ads/AdsContent.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"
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
    // Forgets whatever an earlier folder left read, so these are this folder's files.
    game::UseAdsContent(contentDir);
    std::string error;
    if (const auto ids = game::AdsIDS::Load(game::AdsIDS::kResourceName, error); !ids) {
        problems.push_back(error);
    } else {
        // The game runs with such an id left empty (only its ads are off); the file is still wrong.
        const fs::path file = game::AdsIDS::Resources().directory() / (std::string(game::AdsIDS::kResourceName) + ".json");
        for (const std::string& bad : ids->badIds) problems.push_back(file.string() + ": " + bad);
    }
    error.clear();
    if (!game::StoreLinks::Get(error)) problems.push_back(error);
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
    if (const std::string problem = media->UseContent(contentDir); !problem.empty()) {
        out << problem << '\n';
        return 1;
    }
    const engine::ContentLibrary library(contentDir, media);
    const std::size_t scenes = library.SceneNames().size();
    const std::size_t templates = library.TemplateNames().size();
    const std::vector<engine::LoadError> errors = library.ValidateAll();
    for (const engine::LoadError& error : errors) out << error.ToString() << '\n';
    std::size_t problems = errors.size();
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
