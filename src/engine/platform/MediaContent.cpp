/*
 * Points the program-wide library instances at one content folder. The clip list is loaded last
 * and its result is returned, so the folders are set whatever it reports.
 */
#include "engine/platform/MediaContent.h"

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/rendering/MaterialLibrary.h"

namespace engine {

std::string UseMediaContent(const std::filesystem::path& contentDir) {
    MaterialLibrary::Instance().SetDirectory(contentDir / "materials");
    AnimatorControllerLibrary::Instance().SetDirectory(contentDir / "animators");
    return AudioClipCatalog::Instance().LoadFile(contentDir / "audio" / "clips.json");
}

}  // namespace engine
