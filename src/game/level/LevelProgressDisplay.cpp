/*
 * Rewrites the HUD's kill count, clock and star late in each frame from the running GameManager,
 * and stops once the results start. The two formatters are pure text helpers, and the time limit
 * comes from the same LevelTimeForStar3 list that grades the third star.
 */
#include "game/level/LevelProgressDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"

namespace game {

// A time of 75.9 gives "1:15" and 42 gives "0:42"; a negative time reads "0:00".
std::string LevelProgressDisplay::FormatClock(float seconds) {
    const int whole = static_cast<int>(std::max(seconds, 0.0f));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// Kills past the quota are capped, so 7 of 5 reads "5/5".
std::string LevelProgressDisplay::FormatKills(int kills, int quota) {
    if (quota <= 0) return {};
    return std::to_string(std::min(kills, quota)) + "/" + std::to_string(quota);
}

void LevelProgressDisplay::OnLateFrame() {
    const GameManager* level = GameManager::instance.get();
    // Once the level has its result, the HUD shows where it ended: the time it was graded on.
    if (!level || level->resultsStarted()) return;
    if (killsText) killsText->text = FormatKills(level->enemyCountSoFar(), level->TotalEnemies);
    const std::int32_t index = GameManager::levelNo(engine());
    // A level number outside the list has no limit: the clock then shows the play time alone and
    // the star takes missedColor.
    const bool hasLimit = index >= 0 && static_cast<std::size_t>(index) < level->results().LevelTimeForStar3.size();
    const float limit = hasLimit ? static_cast<float>(level->results().LevelTimeForStar3[static_cast<std::size_t>(index)]) : 0.0f;
    if (clockText) {
        clockText->text = FormatClock(level->playTime()) + (hasLimit ? " / " + FormatClock(limit) : std::string());
    }
    // A time exactly on the limit keeps the star lit, matching the comparison in
    // LevelResults::GradeLevel.
    if (starImage) starImage->color = hasLimit && level->playTime() <= limit ? starColor : missedColor;
}

}  // namespace game

SC_REGISTER_COMPONENT(game::LevelProgressDisplay, "LevelProgressDisplay") {
    SC_FIELD(killsText);
    SC_FIELD(clockText);
    SC_FIELD(starImage);
    SC_FIELD(starColor);
    SC_FIELD(missedColor);
}
