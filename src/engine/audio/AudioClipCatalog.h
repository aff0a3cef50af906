#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every clip the game knows and how long it lasts, read from content/audio/clips.json:
//   { "clips": { "Click": { "length": 0.15 }, "MenuMusic": { "length": 96.0 } } }
// One per engine (MediaCatalogs). Scene loaders check clip names against it from a
// worker thread, so every call takes its lock.
class AudioClipCatalog {
public:
    // Replaces the catalog with the file's clips. On a bad file the catalog is left as it
    // was and the reason, naming the file and the JSON path, is returned; empty on success.
    std::string LoadFile(const std::filesystem::path& file);

    // Clips made in code (tests, generated content); a positive finite length.
    void Add(const std::string& name, float lengthSeconds);
    void Clear();

    std::optional<float> LengthOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return LengthOf(name).has_value(); }
    // Empty when the clip is known, else what a scene file's error should say.
    std::string CheckKnown(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace engine
