#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Points the program's sound and look assets at a content folder: the clip catalog from
// audio/clips.json, materials from materials/, animator controllers from animators/. Call
// it before scene files are checked, as clip, material and controller names in them are
// checked against these. Returns the problem with clips.json, or empty; on a problem
// the folders are still set and the previous clip catalog stays.
std::string UseMediaContent(const std::filesystem::path& contentDir);

}  // namespace engine
