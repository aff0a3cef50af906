#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The level's progress on the HUD, from the running level controller: the kills counted
// toward the current checkpoint's quota ("3/5", blank before the first checkpoint sets
// one), and the play time against the third star's limit ("0:42 / 1:15") with a star that
// dims once the limit has passed.
class LevelProgressDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> clockText;
    engine::Ref<engine::Image> starImage;
    engine::Color starColor{1.0f, 0.82f, 0.25f, 1};
    engine::Color missedColor{0.35f, 0.38f, 0.45f, 1};

    // "m:ss" of whole seconds, cut toward zero.
    static std::string FormatClock(float seconds);
    static std::string FormatKills(int kills, int quota);

protected:
    void OnLateFrame() override;
};

}  // namespace game
