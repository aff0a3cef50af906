#include "app/bot/PilotSkill.h"

namespace app {

PilotSkill PilotSkill::Novice() {
    PilotSkill s;
    s.name = "novice";
    s.reactionSeconds = 0.6;
    s.turnSpeed = 240.0f;
    s.turnGain = 5.0f;
    s.aimErrorStart = 9.0f;
    s.aimErrorFloor = 2.2f;
    s.aimSettleSeconds = 1.3;
    s.fireCone = 6.0f;  // sprays when near enough, hitting or not
    s.sightRange = 28.0f;
    s.noticeHazards = 0.45f;
    s.hazardPatience = 1.2;
    s.glanceEverySeconds = 9;  // eyes on the marker
    s.healBelow = 60.0f;       // heals late
    s.reloadBelow = 0.0f;      // only when the clip runs dry, often in the middle of a fight
    s.hideBelow = 0.0f;
    s.grenadeGroup = 0;
    s.shootsMines = false;
    s.coresFirst = false;  // shoots whatever is nearest
    s.standAndShootSeconds = 12;
    return s;
}

PilotSkill PilotSkill::Average() {
    PilotSkill s;
    s.name = "average";
    s.reactionSeconds = 0.35;
    s.turnSpeed = 450.0f;
    s.turnGain = 8.0f;
    s.aimErrorStart = 5.0f;
    s.aimErrorFloor = 1.0f;
    s.aimSettleSeconds = 0.75;
    s.fireCone = 2.5f;
    s.sightRange = 34.0f;
    s.noticeHazards = 0.8f;
    s.hazardPatience = 2.0;
    s.glanceEverySeconds = 5;
    s.healBelow = 100.0f;
    s.reloadBelow = 0.25f;
    s.hideBelow = 90.0f;
    s.grenadeGroup = 4;
    s.shootsMines = true;
    s.standAndShootSeconds = 8;
    return s;
}

PilotSkill PilotSkill::Expert() {
    PilotSkill s;
    s.name = "expert";
    return s;
}

std::optional<PilotSkill> PilotSkill::Named(std::string_view name) {
    if (name == "novice") return Novice();
    if (name == "average") return Average();
    if (name == "expert") return Expert();
    return std::nullopt;
}

std::vector<std::string> PilotSkill::Names() { return {"novice", "average", "expert"}; }

}  // namespace app
