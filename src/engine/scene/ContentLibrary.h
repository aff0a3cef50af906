#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/LoadResult.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateFile.h"

namespace engine {

class Engine;
class MediaCatalogs;

// The scene and template files of one content folder (scenes/NAME.json,
// templates/NAME.json). Installed into an engine it answers scene loads by name and
// Spawn by template name, so `scenes().Load("MainMenu")` and
// `Spawn("Bullet", position, rotation)` read the files. Everything but Install may be
// called from any thread; templates are read once and kept. Clip, material and
// controller names in the files are checked against `media`: give it the catalogs of
// the engine it is installed into (Engine::sharedMedia); by default it has its own, empty.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path contentDir, std::shared_ptr<MediaCatalogs> media = nullptr);

    const std::filesystem::path& contentDir() const;

    // Becomes the engine's scene provider and template provider. The engine keeps what it
    // needs, so the library may go before the engine does.
    void Install(Engine& engine) const;

    LoadResult<SceneFile> Load(const std::string& name, const std::function<void(float)>& progress = {}) const;
    LoadResult<TemplateFile> LoadTemplate(const std::string& name) const;
    std::optional<LoadError> CheckScene(const std::string& name) const { return Load(name).error; }
    std::optional<LoadError> CheckTemplate(const std::string& name) const { return LoadTemplate(name).error; }
    bool HasScene(const std::string& name) const;
    bool HasTemplate(const std::string& name) const;

    // The names of every .json file in scenes/ and templates/, sorted.
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    // Checks every scene and template; one error per refused file, without repeats (a broken
    // template refuses each scene that uses it with the same error).
    std::vector<LoadError> ValidateAll() const;

private:
    class Store;
    std::shared_ptr<Store> store_;
};

}  // namespace engine
