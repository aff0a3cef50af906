#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// A countdown shown as minutes and seconds, in scaled game time. The scene decides what
// starts, extends or stops it; nothing in the level depends on it.
class TimerController : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<TimerController> instance{};

    engine::Ref<engine::SceneObject> TimerObject;
    engine::Ref<engine::Text> TimerText;
    float GameTime = 0;  // seconds left
    bool isStart = false;
    bool timeOver = false;

    void StartTimer(float gameTime);
    void AddTime(int time);
    void StopTimer();

    // "mm:ss" from whole minutes and the seconds within the minute, each cut toward zero.
    static std::string Format(float minutes, float seconds);

    void OnFrame() override;

protected:
    void OnActivate() override;

private:
    float minutes = 0;
    float seconds = 0;
};

}  // namespace game
