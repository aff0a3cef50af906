/*
 * Keeps a map from clip name to length in seconds, filled from a JSON file or one clip at a time,
 * and answers lookups from it. A file is parsed into a local map that replaces the shared one
 * under the lock, so other threads see either the old catalog or the new one. Lookups hand out
 * copies, which stay valid after the lock is released.
 */
#include "engine/audio/AudioClipCatalog.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/ContentObject.h"

namespace engine {

namespace {

// { "clips": { "Click": { "length": 0.15 }, ... } }
std::map<std::string, float, std::less<>> ReadClips(const ContentValue& top) {
    const ContentObject file(top, "", "an object with \"clips\"", {"clips"});
    const ContentObject clips = ContentObject::OfNames(file.Require("clips"), file.PathOf("clips"), "an object of clip names");
    std::map<std::string, float, std::less<>> lengths;
    for (const auto& [name, entry] : clips.members()) {
        if (name.empty()) clips.Fail(name, "a clip needs a name");
        const ContentObject clip(entry, clips.PathOf(name), "{\"length\": seconds}", {"length"});
        float length = 0;
        clip.ReadRequired("length", length);
        // Negated so that NaN is refused along with 0 and negative lengths.
        if (!(length > 0))
            clip.Fail("length", "expected a length in seconds above 0, found " + clip.Require("length").Describe());
        lengths.emplace(name, length);
    }
    return lengths;
}

}  // namespace

std::string AudioClipCatalog::LoadFile(const std::filesystem::path& file) {
    std::map<std::string, float, std::less<>> lengths;
    // The file is read before the lock is taken, so lookups do not wait for the disk.
    if (auto error = ReadContentFile(file, file.string(), [&](const ContentValue& top) { lengths = ReadClips(top); }))
        return error->ToString();
    std::lock_guard lock(mutex_);
    lengths_ = std::move(lengths);
    return {};
}

void AudioClipCatalog::Add(const std::string& name, float lengthSeconds) {
    if (name.empty() || !std::isfinite(lengthSeconds) || lengthSeconds <= 0)
        throw std::invalid_argument("audio clip \"" + name + "\" needs a name and a length above 0");
    std::lock_guard lock(mutex_);
    // Adding a name that is already there replaces its length.
    lengths_[name] = lengthSeconds;
}

void AudioClipCatalog::Clear() {
    std::lock_guard lock(mutex_);
    lengths_.clear();
}

std::optional<float> AudioClipCatalog::LengthOf(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = lengths_.find(name);
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

std::string AudioClipCatalog::CheckKnown(std::string_view name) const {
    std::lock_guard lock(mutex_);
    if (lengths_.count(name) != 0) return {};
    // An empty catalog gets its own message, to tell a load that never happened from a misspelt
    // name.
    if (lengths_.empty()) return "unknown audio clip " + fields::Quote(name) + " (no clips are loaded)";
    return "unknown audio clip " + fields::Quote(name) + " (not in the clip catalog)";
}

std::vector<std::string> AudioClipCatalog::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, length] : lengths_) names.push_back(name);
    return names;
}

}  // namespace engine
