#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/AssetFolder.h"

namespace engine {

// Animator controller assets by name, from content/animators/NAME.json or registered in
// code. Controllers never change once made, so one per name serves its engine;
// safe to use from a loading thread.
class AnimatorControllerLibrary {
public:
    AnimatorControllerLibrary();

    void SetDirectory(std::filesystem::path directory) { assets_.SetDirectory(std::move(directory)); }
    void Register(const std::string& name, std::shared_ptr<const AnimatorController> controller) {
        assets_.Register(name, std::move(controller));
    }
    std::shared_ptr<const AnimatorController> Find(const std::string& name, std::string& error) {
        return assets_.Find(name, error);
    }
    // Empty when the name can be found, else the reason.
    std::string Check(const std::string& name);
    void Clear() { assets_.Clear(); }

private:
    AssetFolder<AnimatorController> assets_;
};

}  // namespace engine
