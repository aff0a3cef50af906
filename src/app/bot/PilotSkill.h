#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How well the bot plays: the hands (how fast it reacts, turns and settles its aim), the
// eyes (how far it picks out an enemy, whether it notices a hazard or a mine in view) and
// the habits (when it heals, reloads, hides, throws a grenade). Three players: a novice
// who has just installed the game, an average player, and an expert (the strongest bot).
struct PilotSkill {
    std::string name;

    // ---- hands ----
    double reactionSeconds = 0.15;   // from an enemy first on screen to turning on it
    float turnSpeed = 900.0f;        // degrees per second at most, as a wrist can move a mouse
    float turnGain = 14.0f;          // per second: how much of what is left it turns in a second
    float aimErrorStart = 1.5f;      // degrees off the target when it is first taken
    float aimErrorFloor = 0.25f;     // degrees it never gets under, however long it holds
    double aimSettleSeconds = 0.35;  // the error falls by e every this many seconds held
    float fireCone = 0.0f;           // degrees off the target at which it fires without the red marker

    // ---- eyes ----
    float sightRange = 40.0f;       // metres at which it picks out an enemy on screen
    float noticeHazards = 1.0f;     // chance that a laser, gas or mine on screen is noticed
    double hazardPatience = 2.5;    // seconds it waits at a noticed laser or cloud before crossing
    double glanceEverySeconds = 3;  // walking, it looks to the side about this often

    // ---- habits ----
    float healBelow = 150.0f;         // HUD health under which it uses a health kit
    float reloadBelow = 0.5f;         // clip share under which it reloads when nothing is in sight; 0: only when empty
    float hideBelow = 150.0f;         // HUD health under which it steps out of sight under fire; 0: never
    int grenadeGroup = 3;             // enemies close together that it throws a grenade into; 0: never
    bool shootsMines = true;          // shoots a noticed mine on its way rather than walking around it
    bool coresFirst = true;           // shoots a turret core before its turrets
    double standAndShootSeconds = 6;  // on one target before it moves on shooting

    static PilotSkill Novice();
    static PilotSkill Average();
    static PilotSkill Expert();
    // "novice", "average" or "expert"; none for anything else.
    static std::optional<PilotSkill> Named(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace app
