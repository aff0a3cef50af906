#include "engine/animation/AnimatorControllerLibrary.h"

namespace engine {

AnimatorControllerLibrary& AnimatorControllerLibrary::Instance() {
    static AnimatorControllerLibrary library;
    return library;
}

AnimatorControllerLibrary::AnimatorControllerLibrary()
    : assets_("animator controller", [](const nlohmann::json& json, const std::string& name, std::string& error) {
          return AnimatorController::FromJson(json, error, name);
      }) {}

std::string AnimatorControllerLibrary::Check(const std::string& name) {
    std::string error;
    return assets_.Find(name, error) ? std::string() : error;
}

}  // namespace engine
