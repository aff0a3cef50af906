#pragma once

#include <filesystem>
#include <string>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/rendering/MaterialLibrary.h"

namespace engine {

// The sound and look assets that scene files name: the audio clip catalog, materials and
// animator controllers. Each engine owns one and hands it to the scene loader, so names
// in a file are checked against what this engine plays and draws, and two engines share
// nothing. Safe to use from a loading thread (each library locks what it shares).
class MediaCatalogs {
public:
    MaterialLibrary& materials() { return materials_; }
    AnimatorControllerLibrary& animators() { return animators_; }
    AudioClipCatalog& clips() { return clips_; }

    // Points the catalogs at a content folder: clips from audio/clips.json, materials
    // from materials/, animator controllers from animators/. Call it before scene files
    // are checked. Returns the problem with clips.json, or empty; on a problem the
    // folders are still set and the previous clips stay.
    std::string UseContent(const std::filesystem::path& contentDir);

private:
    MaterialLibrary materials_;
    AnimatorControllerLibrary animators_;
    AudioClipCatalog clips_;
};

}  // namespace engine
