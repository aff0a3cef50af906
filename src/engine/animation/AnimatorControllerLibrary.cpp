/*
 * Supplies the asset folder with the reader that builds a controller from parsed content, and
 * checks a name by actually finding it.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

namespace engine {

AnimatorControllerLibrary::AnimatorControllerLibrary()
    : assets_("animator controller",
              [](const ContentValue& value, const std::string& name) { return AnimatorController::Read(value, name); }) {}

std::string AnimatorControllerLibrary::Check(const std::string& name) {
    std::string error;
    return assets_.Find(name, error) ? std::string() : error;
}

}  // namespace engine
