#pragma once

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace kit {

// The mark on the crosshair that a round struck an enemy: a quick white cross for a hit,
// a bigger red one that stays a little longer for a kill, each with its sound on this
// object's audio source (if sound effects are on). It fades out as it goes.
class HitMarker : public engine::Behaviour {
public:
    engine::Ref<engine::Image> marker;  // the image on this object when empty
    engine::Color hitColor = engine::Color::White();
    engine::Color killColor{1.0f, 0.25f, 0.2f, 1};
    float hitSeconds = 0.25f;  // real time
    float killSeconds = 0.5f;
    float killGrowth = 1.5f;  // how much bigger a kill's mark is
    engine::AudioClip hitSound;
    engine::AudioClip killSound;

    // What shows `since` seconds after a hit (or a kill): the colour, clear once over.
    engine::Color ColorAt(double since, bool kill) const;

protected:
    void OnActivate() override;
    void OnLateFrame() override;

private:
    int seenHits_ = 0;
    int seenKills_ = 0;
    glm::vec2 size_{0};  // the marker's own size, grown for a kill
};

}  // namespace kit
