/*
 * Sets both folders before loading the clip list, so a problem there cannot keep them from
 * changing.
 */
#include "engine/platform/MediaCatalogs.h"

namespace engine {

std::string MediaCatalogs::UseContent(const std::filesystem::path& contentDir) {
    materials_.SetDirectory(contentDir / "materials");
    animators_.SetDirectory(contentDir / "animators");
    return clips_.LoadFile(contentDir / "audio" / "clips.json");
}

}  // namespace engine
