#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"

namespace engine {

// A sound, named as in content/audio/clips.json. Scene files write the name, or null
// for no clip; an empty clip is "not set", as a missing reference would be.
struct AudioClip {
    std::string name;

    AudioClip() = default;
    explicit AudioClip(std::string clipName) : name(std::move(clipName)) {}
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// Scene files: a clip name known to the clip catalog, or null.
template <>
struct FieldTraits<AudioClip> {
    static constexpr FieldKind kind = FieldKind::AudioClip;
    static std::string Detail() { return "an audio clip name or null"; }
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(AudioClip& out, const ContentValue& j, const FieldReadContext&);
    static nlohmann::json Write(const AudioClip& v, const FieldWriteContext&);
};

}  // namespace engine
