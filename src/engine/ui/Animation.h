#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// The built-in UI effects. Each one starts from and ends at rest, so a stopped or
// finished animation draws its element as laid out.
enum class AnimationEffect {
    None,   // a named clip with no built-in motion
    Pulse,  // grows to `pulseScale` and back each cycle
    Blink,  // visible for the first half of each cycle, hidden for the second
    Slide,  // moves in from `slideFrom` (reference pixels from its place), easing out
    Fade    // fades in from transparent
};

// How an animation changes its element this frame; the window applies it when drawing.
// Layout and taps use the element's laid-out rectangle, not the animated one.
struct UIEffect {
    glm::vec2 offset{0, 0};
    float scale = 1;
    float alpha = 1;
    friend bool operator==(const UIEffect&, const UIEffect&) = default;
};

// An on/off effect on a UI element. Enabling the component (or activating its object)
// plays it from the start when `playAutomatically` is set; disabling stops it.
class Animation : public Behaviour {
public:
    std::string clip;  // the effect's name, for scene authors and transcripts
    AnimationEffect effect = AnimationEffect::None;
    float duration = 1.0f;  // seconds per cycle
    bool loop = false;
    bool playAutomatically = true;
    bool realTime = false;  // keep playing while the game's time is frozen
    float pulseScale = 1.1f;
    glm::vec2 slideFrom{0, 0};

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    UIEffect Sample() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override { Stop(); }
    void OnFrame() override;

private:
    float Phase() const;

    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace engine

SC_ENUM_NAMES(engine::AnimationEffect, {engine::AnimationEffect::None, "None"}, {engine::AnimationEffect::Pulse, "Pulse"},
              {engine::AnimationEffect::Blink, "Blink"}, {engine::AnimationEffect::Slide, "Slide"},
              {engine::AnimationEffect::Fade, "Fade"});
