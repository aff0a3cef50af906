#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class ShapeRenderer;

// Makes its object's shape shimmer: every frame its tint is dimmed by up to `amount` of
// its brightness, at random but smoothly (a laser beam, a faulty lamp), or with `blink`
// dimmed by `amount` every other half of a beat (a warning light). The change follows
// real time and the object's path, so it looks the same in every run.
class Flicker : public Behaviour {
public:
    float amount = 0.35f;  // 0..1
    float rate = 20.0f;    // changes a second
    bool blink = false;    // on and off `rate` times a second instead (a warning light)

    // A smooth random value in 0..1 at `seconds`, different for each `seed`.
    static float Noise(double seconds, float rate, std::uint64_t seed);
    static std::uint64_t SeedOf(const SceneObject& object);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    ShapeRenderer* shape_ = nullptr;
    Color base_;
    std::uint64_t seed_ = 0;
};

}  // namespace engine
