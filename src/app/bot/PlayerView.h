#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace kit {
class CharacterMotor;
class NavigationMarkerDisplay;
class ThirdPersonCamera;
}  // namespace kit

namespace app {

// What a player's screen shows, and nothing more: the enemies, mines and hazards in the
// camera's view with nothing in front of them, the HUD's route marker, the health, rounds
// and supplies that the HUD prints, and whether the aim marker shows red. The bot decides
// from this alone, as a person at the screen does.
class PlayerView {
public:
    struct Seen {
        engine::SceneObject* object;
        glm::vec3 point;  // the middle of what shows
        float distance;   // from the character
    };
    struct Rounds {
        int clip;
        int reserve;
    };

    explicit PlayerView(engine::Engine& engine) : engine_(engine) {}

    // Takes this frame's view of the character `motor`; false while no camera follows it.
    // The sight lines of the frame before are forgotten: things have moved since.
    bool Look(kit::CharacterMotor& motor);

    glm::vec3 eye() const { return eye_; }
    glm::vec3 forward() const { return forward_; }

    // Enemies on screen within `range` (mines apart), nearest first.
    std::vector<Seen> Enemies(float range) const;
    std::vector<Seen> Mines(float range) const;
    // Laser beams that are on and gas clouds, each named by what it belongs to (a grid's
    // root, a cloud's own object): seeing one beam of a grid is seeing the grid.
    std::vector<Seen> Hazards(float range) const;
    // Barriers still standing.
    std::vector<Seen> Barriers(float range) const;

    // Where the HUD's route marker points, while it shows one.
    std::optional<glm::vec3> RouteMarker() const;
    // The HUD's figures; none while the HUD does not show them.
    std::optional<int> Health() const;
    std::optional<Rounds> Ammo() const;
    // How full the HUD's clip gauge is, 0 to 1.
    float ClipShare() const;
    // The count on a supply button of the HUD ("GrenadeBtn", "HealthKitBtn",
    // "AmmoRefillBtn"); 0 while the button is hidden (the watch-a-video one shows instead).
    int Supplies(const std::string& button) const;
    // The aim marker shows red: an enemy is under the crosshair.
    bool CrosshairOnEnemy() const;
    // The crosshair rests on `thing` (a barrier, a mine): what lies under it on screen.
    bool CrosshairOn(const engine::SceneObject& thing) const;

    // On screen and nothing solid between the camera and `point`, or only `thing` itself.
    bool InSight(glm::vec3 point, const engine::SceneObject* thing) const;

    // Where the thing's solid shape sits: the middle of what can be seen and hit.
    static glm::vec3 MiddleOf(const engine::SceneObject& object);

private:
    // What the ray from the eye toward `point` met first, if anything: the same point asked
    // about twice in a frame (a mine is looked for at two ranges) casts one ray.
    struct SightLine {
        glm::vec3 point;
        bool blocked;
        float distance;
        const engine::SceneObject* object;
    };

    bool OnScreen(glm::vec3 point) const;
    const SightLine& LineTo(glm::vec3 point) const;
    std::vector<Seen> Tagged(float range, bool mines) const;
    static std::vector<glm::vec3> PartsOf(const engine::SceneObject& object);
    std::optional<glm::vec3> SeenPoint(const std::vector<glm::vec3>& points, const engine::SceneObject& thing) const;
    engine::Text* HudText(const std::string& path) const;
    kit::NavigationMarkerDisplay* MarkerDisplay() const;

    engine::Engine& engine_;
    kit::CharacterMotor* motor_ = nullptr;
    kit::ThirdPersonCamera* camera_ = nullptr;
    glm::vec3 eye_{0};
    glm::vec3 forward_{0, 0, 1};
    mutable std::vector<SightLine> sightLines_;  // this frame's
};

}  // namespace app
