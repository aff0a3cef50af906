#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class SceneObject;
class Text;
class Toggle;
template <typename P>
class PartFields;
}  // namespace engine

namespace game {

class LevelContext;

// What the player does around the play: the pause panel, the results panels' restart,
// home and next, the rate panel, the button click, the auto-fire switch and the message
// line. A part of the level (GameManager), which binds the handlers and runs the message
// routine; its scene fields are set under the level's names.
class LevelPanels {
public:
    static constexpr float kPauseFreezeDelay = 1.6f;
    static constexpr float kMessageSeconds = 5.0f;

    // ---- scene fields ----
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> RateUsPanel;
    engine::Ref<engine::Toggle> AutoShootToggle;
    engine::AudioClip Click;
    engine::Ref<engine::Text> MessageText;

    explicit LevelPanels(LevelContext& level) : level_(level) {}
    static void RegisterFields(engine::PartFields<LevelPanels>& r);

    // "restart", "pause", "resume", "home", "next", "rateus", "later"; any other name does
    // nothing.
    void ButtonAction(const std::string& name);
    void PlayClick();
    // The auto-fire switch shows what the profile holds and stores what the player sets.
    void ShowAutoShoot();
    void StoreAutoShoot(bool on);
    // Puts msg on the message line, restarting its entrance, and blanks it a little later.
    engine::Routine MessageSequence(std::string msg);

private:
    void Restart();
    void Pause();
    void Resume();
    void Home();
    void Next();
    void RateNow();
    void RateLater();
    void BackToFullSpeed();

    LevelContext& level_;
};

}  // namespace game
