/*
 * Checks, reads and writes audio clip fields of scene files, with null standing for an empty clip
 * both ways; Check refuses an empty string, while Read turns whatever is not a string into an
 * empty clip without reporting it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/MediaCatalogs.h"

namespace engine {

std::string FieldTraits<AudioClip>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string() || j.str().empty()) return fields::Expected(Detail(), j);
    if (!ctx.media()) return "unknown audio clip " + fields::Quote(j.str()) + " (no clips are loaded)";
    return ctx.media()->Get<AudioClipCatalog>().CheckKnown(j.str());
}

void FieldTraits<AudioClip>::Read(AudioClip& out, const ContentValue& j, const FieldReadContext&) {
    out.name = j.is_string() ? std::string(j.str()) : std::string();
}

nlohmann::json FieldTraits<AudioClip>::Write(const AudioClip& v, const FieldWriteContext&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

}  // namespace engine
