/*
 * Sets both library folders before loading the clip list, so a bad clips.json cannot keep them
 * from being set, and hands the loader's message back unchanged.
 */
#include "engine/media/MediaContent.h"

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/rendering/MaterialLibrary.h"

namespace engine {

std::string UseMediaContent(MediaCatalogs& media, const std::filesystem::path& contentDir) {
    media.Get<MaterialLibrary>().SetDirectory(contentDir / "materials");
    media.Get<AnimatorControllerLibrary>().SetDirectory(contentDir / "animators");
    return media.Get<AudioClipCatalog>().LoadFile(contentDir / "audio" / "clips.json");
}

}  // namespace engine
