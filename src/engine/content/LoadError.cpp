/*
 * Joins file, path and message with colons, skipping an empty path.
 */
#include "engine/content/LoadError.h"

namespace engine {

std::string LoadError::ToString() const {
    std::string text = file;
    if (!path.empty()) text += ": " + path;
    return text + ": " + message;
}

}  // namespace engine
