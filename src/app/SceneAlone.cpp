/*
 * Reads one scene from a content library and builds it into a fresh engine that the caller then
 * owns.
 */
#include "app/SceneAlone.h"

#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ContentLibrary.h"

namespace app {

std::unique_ptr<engine::Engine> BuildSceneAlone(const engine::ContentLibrary& library,
                                                const std::shared_ptr<engine::MediaCatalogs>& media, const std::string& name,
                                                std::vector<std::string>* problems) {
    // The scene is read before the engine is made, so a failed read returns null without building
    // anything.
    auto scene = library.Load(name);
    if (!scene) {
        if (problems) problems->push_back(scene.error->ToString());
        return nullptr;
    }
    engine::EngineOptions options;
    options.media = media;
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    library.Install(*engine);
    scene.value->Build(*engine);
    return engine;
}

}  // namespace app
