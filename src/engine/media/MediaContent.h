#pragma once

#include <filesystem>
#include <string>

namespace engine {

class MediaCatalogs;

// Points an engine's media catalogs at a content folder: clips from audio/clips.json,
// materials from materials/, animator controllers from animators/. Call it before scene
// files are checked. Returns the problem with clips.json, or empty; on a problem the
// folders are still set and the previous clips stay.
std::string UseMediaContent(MediaCatalogs& media, const std::filesystem::path& contentDir);

}  // namespace engine
