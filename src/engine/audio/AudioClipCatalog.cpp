#include "engine/audio/AudioClipCatalog.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/platform/ContentFile.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

namespace {
bool IsLength(const nlohmann::json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() > 0 &&
           j.get<double>() <= std::numeric_limits<float>::max();
}
}  // namespace

AudioClipCatalog& AudioClipCatalog::Instance() {
    static AudioClipCatalog catalog;
    return catalog;
}

std::string AudioClipCatalog::LoadFile(const std::filesystem::path& file) {
    std::string error;
    const nlohmann::json json = content::ReadJsonFile(file, error);
    if (!error.empty()) return error;
    return Load(json, file.string());
}

std::string AudioClipCatalog::Load(const nlohmann::json& json, std::string_view source) {
    const auto fail = [&](const std::string& path, const std::string& what) {
        return std::string(source) + ": " + content::At(path) + what;
    };
    if (!json.is_object()) return fail("", "expected an object with \"clips\", found " + fields::Describe(json));
    for (const auto& [key, value] : json.items()) {
        if (key != "clips") return fail(content::JsonPath("", key), "unknown field");
    }
    const auto clips = json.find("clips");
    if (clips == json.end() || !clips->is_object())
        return fail("clips", "expected an object of clip names, found " +
                                  (clips == json.end() ? std::string("nothing") : fields::Describe(*clips)));

    std::map<std::string, float, std::less<>> lengths;
    for (const auto& [name, entry] : clips->items()) {
        const std::string path = content::JsonPath("clips", name);
        if (name.empty()) return fail(path, "a clip needs a name");
        if (!entry.is_object()) return fail(path, "expected {\"length\": seconds}, found " + fields::Describe(entry));
        for (const auto& [key, value] : entry.items()) {
            if (key != "length") return fail(content::JsonPath(path, key), "unknown field");
        }
        const auto length = entry.find("length");
        if (length == entry.end()) return fail(content::JsonPath(path, "length"), "missing");
        if (!IsLength(*length))
            return fail(content::JsonPath(path, "length"),
                        "expected a length in seconds above 0, found " + fields::Describe(*length));
        lengths.emplace(name, length->get<float>());
    }
    std::lock_guard lock(mutex_);
    lengths_ = std::move(lengths);
    return {};
}

void AudioClipCatalog::Add(const std::string& name, float lengthSeconds) {
    if (name.empty() || !std::isfinite(lengthSeconds) || lengthSeconds <= 0)
        throw std::invalid_argument("audio clip \"" + name + "\" needs a name and a length above 0");
    std::lock_guard lock(mutex_);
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
