#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscription.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace kit {

class CharacterHealth;
class ThirdPersonCamera;
struct HitRecord;

// What the player feels of being hurt: an arc round the crosshair on the side each hit
// came from (ahead at the top, behind at the bottom), a red flash at the screen's edge
// with each loss of health, and below `lowHealth` of the maximum a red edge that beats
// with the heartbeat heard on this object's audio source (if sound effects are on).
// Without a target of its own it takes the player camera's character.
class DamageIndicator : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<ThirdPersonCamera> camera;         // the player camera when empty
    std::vector<engine::Ref<engine::Image>> arcs;  // used in turn, newest over the oldest
    engine::Ref<engine::Image> vignette;
    engine::Color color{0.85f, 0.05f, 0.05f, 1};
    float arcSeconds = 1.2f;   // real time an arc takes to fade
    float arcDegrees = 50.0f;  // how wide an arc is
    float flashSeconds = 0.4f;
    float lowHealth = 0.25f;   // share of the maximum
    float beatSeconds = 0.9f;  // one heartbeat
    engine::AudioClip heartbeat;

    // Degrees clockwise from the top of the screen toward `from` for a character at
    // `at` seen with the view heading `forward`.
    static float ScreenAngle(glm::vec3 at, glm::vec3 from, glm::vec3 forward);
    bool lowOnHealth() const { return low_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLateFrame() override;

private:
    struct Arc {
        float angle = 0;
        double at = -1e9;
    };

    void Bind();
    void Unbind();
    void OnHit(const HitRecord& hit);
    void OnHealth(float health);
    ThirdPersonCamera* View() const;
    void ShowArcs(double now);
    void ShowEdge(double now);
    void Heartbeat(bool on);

    engine::Ref<engine::SceneObject> boundTarget_;
    engine::Ref<CharacterHealth> bound_;
    engine::Subscription healthHeard_;
    engine::Subscription hitsHeard_;
    float lastHealth_ = 0;
    std::vector<Arc> shown_;
    std::size_t next_ = 0;
    double flashAt_ = -1e9;
    double lowSince_ = 0;
    bool low_ = false;
};

}  // namespace kit
