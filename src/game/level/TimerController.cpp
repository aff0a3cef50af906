/*
 * Counts GameTime down by each frame's delta while isStart is set and timeOver is not, and writes
 * the remainder to the label. StartTimer shows the timer object; the first frame after a stop or a
 * run-out hides it again.
 */
#include "game/level/TimerController.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// At least two digits, the sign in front: -5 is "-05".
std::string TwoDigits(float value) {
    const long whole = static_cast<long>(value);  // toward zero
    std::string digits = std::to_string(std::labs(whole));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return whole < 0 ? "-" + digits : digits;
}

}  // namespace

void TimerController::OnActivate() { instance = this; }

void TimerController::StartTimer(float gameTime) {
    isStart = true;
    GameTime = gameTime;
    if (TimerObject) TimerObject->Activate(true);
}

void TimerController::AddTime(int time) { GameTime += static_cast<float>(time); }

void TimerController::StopTimer() {
    isStart = false;
    timeOver = false;
}

std::string TimerController::Format(float minutes, float seconds) { return TwoDigits(minutes) + ":" + TwoDigits(seconds); }

void TimerController::OnFrame() {
    if (!isStart || timeOver) {
        if (TimerObject) TimerObject->Activate(false);
        return;
    }
    GameTime -= time().delta();
    // 125.5 seconds left gives minutes 2.09 and seconds 5.5, shown as "02:05".
    minutes = GameTime / 60.0f;
    seconds = std::fmod(GameTime, 60.0f);
    if (TimerText) TimerText->text = Format(minutes, seconds);
    // A last step to -0.02 still reads "00:00", since both parts are cut toward zero; the object
    // is hidden a frame later.
    if (GameTime <= 0) timeOver = true;
}

}  // namespace game

SC_REGISTER_COMPONENT(game::TimerController, "TimerController") {
    SC_FIELD(TimerObject);
    SC_FIELD(TimerText);
    SC_FIELD(GameTime);
    SC_FIELD(isStart);
    SC_FIELD(timeOver);
    SC_METHOD(StartTimer);
    SC_METHOD(AddTime);
    SC_METHOD(StopTimer);
}
