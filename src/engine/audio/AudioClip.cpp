#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipCatalog.h"

namespace engine {

std::string FieldTraits<AudioClip>::Check(const nlohmann::json& j, const FieldContext&) {
    if (j.is_null()) return "";
    if (!j.is_string() || j.get_ref<const std::string&>().empty())
        return fields::Expected(Detail(), j);
    return AudioClipCatalog::Instance().CheckKnown(j.get_ref<const std::string&>());
}

void FieldTraits<AudioClip>::Read(AudioClip& out, const nlohmann::json& j, const FieldContext&) {
    out.name = j.is_string() ? j.get<std::string>() : std::string();
}

nlohmann::json FieldTraits<AudioClip>::Write(const AudioClip& v, const FieldWriteContext&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

}  // namespace engine
