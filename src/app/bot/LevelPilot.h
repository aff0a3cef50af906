#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/AimHand.h"
#include "app/bot/PilotSkill.h"
#include "app/bot/PlayerView.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/util/Random.h"
#include "kit/character/InputSource.h"

namespace engine {
class Engine;
}

namespace kit {
class CharacterMotor;
}

namespace app {

// Plays a level through the character kit's inputs as a person at the screen would, with
// the hands and habits of its skill: it knows only what the screen shows (PlayerView),
// turns the view with a mouse's speed and aim (AimHand), follows the HUD's route marker,
// reacts to an enemy a moment after it comes into view, shoots at what it sees, throws a
// grenade into a group, steps out of sight when low under fire, waits at a laser or gas it
// has noticed (and walks into the ones it has not), looks around and searches when the
// marker has gone and nothing is in sight. It never calls the game.
class LevelPilot : public kit::InputSource {
public:
    LevelPilot(engine::Engine& engine, std::uint64_t seed, PilotSkill skill = PilotSkill::Expert());

    kit::InputState Read(kit::CharacterMotor& motor) override;

    const PilotSkill& skill() const { return skill_; }
    // What the pilot would like tapped on screen (the autoplay taps it): a health kit.
    bool wantsHealthKit() const { return wantsHealthKit_; }
    // ... and an ammunition refill, once the HUD shows the clip and reserve both empty.
    bool wantsAmmo() const { return wantsAmmo_; }
    // Until this game time the pilot only walks the route, as a careless player who
    // neither shoots nor hides nor heals; once inside a checkpoint's area it walks up to the
    // enemies it sees and stands there: they bring it down and the revive offer comes.
    void HoldFireUntil(double gameTime);
    void CheckpointReached();
    // Brought down: from here on it plays properly again.
    void StopHoldingFire() { holdFireUntil_ = -1e9; }
    bool holdingFire() const;

private:
    // An enemy as the pilot remembers it: where it was last seen, since when it has been in
    // view (reaction runs from then) and when it was last in view.
    struct Sighting {
        engine::Ref<engine::SceneObject> object;
        glm::vec3 at{0};
        double firstSeen = 0;
        double lastSeen = 0;
        bool inView = false;
        double known = 0;  // first seen at all: glimpses since then that never made a fight
    };
    // A mine, laser grid or gas cloud that has come into view: noticed or overlooked.
    struct Hazard {
        engine::Ref<engine::SceneObject> object;
        bool noticed = false;
        double nextLook = 0;
        double shotAtFor = 0;  // a mine: seconds spent shooting at it, over all tries
    };

    // ---- seeing ----
    void See(double now);
    void NoticeHazard(engine::SceneObject& object, double now);
    bool Noticed(const engine::SceneObject& object) const;
    Hazard* NoticedHazard(const engine::SceneObject& object);
    void ReadHud(double now);
    const Sighting* Target(double now) const;
    const Sighting* Remembered(double now, double within) const;

    // ---- acting ----
    void Engage(kit::CharacterMotor& motor, const Sighting& target, kit::InputState& state, double now, float dt);
    bool ClearMine(kit::InputState& state, double now, float dt);
    bool BreakBarrier(kit::CharacterMotor& motor, glm::vec3 goal, kit::InputState& state, double now, float dt);
    void Roam(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt);
    void Search(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt);
    void HoldFire(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt);
    void MaybeReload(kit::InputState& state);

    // ---- walking ----
    // Walks the walkable way toward `point` and looks where it goes (now and then to
    // the side); false when a noticed hazard holds it back.
    bool WalkLooking(kit::CharacterMotor& motor, glm::vec3 point, kit::InputState& state, double now, float dt);
    std::optional<glm::vec3> NextCorner(glm::vec3 from, glm::vec3 to) const;
    glm::vec2 MoveToward(kit::CharacterMotor& motor, glm::vec3 point) const;
    glm::vec2 AroundMines(kit::CharacterMotor& motor, glm::vec2 move) const;
    bool HazardAhead(glm::vec3 from, glm::vec3 to) const;
    bool WaitAtHazard(glm::vec3 from, glm::vec3 to, double now);
    std::optional<glm::vec3> CoverFrom(kit::CharacterMotor& motor, glm::vec3 enemy) const;
    std::optional<glm::vec3> SearchPoint(glm::vec3 around, glm::vec3 from);
    void Remember(glm::vec3 feet);
    glm::vec2 Unstick(kit::CharacterMotor& motor, glm::vec2 move, double now);
    glm::vec2 LookAround(double now, float dt);

    engine::Engine& engine_;
    engine::Random random_;
    PilotSkill skill_;
    PlayerView view_;
    AimHand hand_;

    std::vector<Sighting> sightings_;
    std::vector<Hazard> hazards_;
    std::optional<int> health_;
    std::optional<PlayerView::Rounds> rounds_;
    float clipShare_ = 1;
    double hurtAt_ = -1e9;

    bool wantsHealthKit_ = false;
    bool wantsAmmo_ = false;
    double holdFireUntil_ = -1e9;
    bool checkpointPassed_ = false;  // while holding fire: walks up to what the checkpoint sent
    bool standing_ = false;          // ... and stands there

    const engine::SceneObject* engaged_ = nullptr;  // shot at since engagedSince_
    double engagedSince_ = 0;
    double lastGrenade_ = -1e9;
    std::optional<glm::vec3> cover_;  // where the pilot hides for a moment when low under fire
    double coverTakenAt_ = -1e9;

    std::optional<glm::vec3> waitingAt_;  // where the marker went: the area waits for its enemies
    float scanned_ = 0;                   // degrees looked around there since nothing was in sight
    float scanDirection_ = 1;
    std::optional<glm::vec3> searchPoint_;
    int searches_ = 0;                 // spots searched since the marker went
    std::vector<glm::vec3> searched_;  // ... and where
    std::vector<glm::vec3> trail_;     // where it has walked in this level
    double searchSince_ = 0;
    double nextGlance_ = 0;
    double glanceUntil_ = 0;
    float glanceYaw_ = 0;

    std::optional<double> hazardSeenAt_;  // waiting at a laser or gas since then
    double pushThroughUntil_ = -1e9;
    // Stuck: walking but not getting anywhere; a sidestep follows.
    glm::vec3 lastPosition_{0};
    double lastProgress_ = 0;
    double sidestepUntil_ = 0;
    glm::vec2 sidestep_{0};
};

}  // namespace app
