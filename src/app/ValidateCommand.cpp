#include "app/ValidateCommand.h"

#include <system_error>

#include "engine/platform/MediaCatalogs.h"
#include "engine/scene/ComponentReference.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentLibrary.h"

namespace fs = std::filesystem;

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
    out << "checked " << scenes << (scenes == 1 ? " scene" : " scenes") << " and " << templates
        << (templates == 1 ? " template" : " templates") << ": ";
    if (errors.empty()) {
        out << "all valid\n";
        return 0;
    }
    out << errors.size() << (errors.size() == 1 ? " error" : " errors") << '\n';
    return 1;
}

int PrintComponentReference(std::ostream& out) {
    out << engine::ComponentReference(engine::ComponentRegistry::Instance()) << '\n';
    return 0;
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
