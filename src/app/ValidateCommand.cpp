#include "app/ValidateCommand.h"

#include <system_error>

#include "app/LevelChecks.h"
#include "engine/platform/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "services/Services.h"
#include "services/config/ServicesConfigError.h"

namespace fs = std::filesystem;

int RunValidate(const fs::path& contentDir, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        out << contentDir.string() << ": no such content folder\n";
        return 1;
    }
    // Clip, material and animator names in the files are checked against the media.
    if (const std::string problem = engine::UseMediaContent(contentDir); !problem.empty()) {
        out << problem << '\n';
        return 1;
    }
    const engine::ContentLibrary library(contentDir);
    const std::size_t scenes = library.SceneNames().size();
    const std::size_t templates = library.TemplateNames().size();
    const std::vector<engine::LoadError> errors = library.ValidateAll();
    for (const engine::LoadError& error : errors) out << error.ToString() << '\n';
    std::size_t problems = errors.size();
    try {
        (void)services::ServicesSetup::FromContent(contentDir);
    } catch (const services::ServicesConfigError& e) {
        out << e.what() << '\n';
        ++problems;
    }
    // The levels are checked once every file reads; a broken file would hide them anyway.
    if (errors.empty()) {
        for (const std::string& problem : app::CheckLevels(contentDir)) {
            out << problem << '\n';
            ++problems;
        }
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

fs::path DefaultContentDir() {
    std::error_code ec;
    auto isContent = [&](const fs::path& dir) { return fs::is_directory(dir / "scenes", ec); };
    if (isContent("content")) return "content";
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (isContent(dir / "content")) return dir / "content";
            if (dir == dir.root_path()) break;
        }
    }
    return "content";
}
