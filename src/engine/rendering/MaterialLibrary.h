#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/AssetFolder.h"
#include "engine/rendering/Material.h"

namespace engine {

// The game's material assets by name, from content/materials/NAME.json or registered in
// code. Each name has one shared material for its engine, as an asset would:
// every renderer and field that names it draws and tints that one material. Checking a
// name is safe from a loading thread; getting the shared material is for the frame loop.
class MaterialLibrary {
public:
    MaterialLibrary();

    void SetDirectory(std::filesystem::path directory);
    // A material made in code under `name`; a shared one already handed out is replaced.
    void Register(const std::string& name, const Material& material);

    // Empty when the name can be got, else the reason (for scene-file errors).
    std::string Check(const std::string& name);
    // The shared material, made from its asset on first use; null with the reason in
    // `error` when there is no such asset.
    std::shared_ptr<Material> Get(const std::string& name, std::string& error);
    // Whether this is the shared material of its name (not a renderer's own copy).
    bool IsShared(const std::shared_ptr<Material>& material) const;

    // Forgets the shared materials, so the next Get starts from the assets again, as a
    // new run of the program would (tests).
    void ResetShared();
    // Forgets everything, registrations included.
    void Clear();

private:
    AssetFolder<Material> assets_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> shared_;
};

}  // namespace engine
