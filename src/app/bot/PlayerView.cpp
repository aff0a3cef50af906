/*
 * Answers the bot's questions about one frame by joining three sources: the camera's projection,
 * physics rays and the HUD's own widgets. Look comes first in a frame, since it sets the
 * character, the camera and the eye that the sight tests measure from, and empties the ray cache
 * those tests fill. The scene queries collect candidates by tag or component, drop the ones too
 * far from the character, test the rest for sight from the camera and sort them by distance. The
 * HUD queries find a widget by its path and fall back to none or a default value when it is not
 * live.
 */
#include "app/bot/PlayerView.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/enemies/BarrierDamageController.h"
#include "game/enemies/LazerHandler.h"
#include "game/enemies/MinesController.h"
#include "kit/LiveSet.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/NavigationMarker.h"
#include "kit/hud/NavigationMarkerDisplay.h"

namespace app {

namespace {

constexpr const char* kHud = "LevelCanvas/HUD/";
constexpr float kScreenMargin = 8.0f;  // canvas pixels: a thing half off the edge still counts
// Length of the ray CrosshairOn casts; a thing farther off than this does not count as under the
// crosshair.
constexpr float kCrosshairReach = 100.0f;

bool IsMine(const engine::SceneObject& object) { return object.Get<game::MinesController>() != nullptr; }

// `a` is `b`, or one holds the other: a robot and its gun part are one sight.
bool SameThing(const engine::SceneObject* a, const engine::SceneObject* b) {
    // Both parent chains are climbed because a ray may hit a child of the thing asked about, or a
    // parent that carries the collider. Two siblings do not match, and a null `a` matches nothing.
    for (const engine::SceneObject* o = a; o; o = o->parent()) {
        if (o == b) return true;
    }
    for (const engine::SceneObject* o = b; o; o = o->parent()) {
        if (o == a) return true;
    }
    return false;
}

// Reads the number at the start of the text and ignores what follows, so "30 " gives 30. Leading
// spaces are not skipped by from_chars: " 90" gives none, as do empty text and a figure too large
// for an int.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// A laser beam belongs to its grid; a gas cloud is its own.
engine::SceneObject& HazardOwner(engine::SceneObject& hazard) {
    // The climb starts at the hazard itself and stops at the nearest object with the handler, so
    // all beams under one handler share one owner. Hazards relies on that to list a grid once.
    for (engine::SceneObject* o = &hazard; o; o = o->parent()) {
        if (o->Get<game::LazerHandler>()) return *o;
    }
    return hazard;
}

void NearestFirst(std::vector<PlayerView::Seen>& seen) {
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
}

}  // namespace

bool PlayerView::Look(kit::CharacterMotor& motor) {
    motor_ = &motor;
    // Cleared before the search, so that when no camera follows the character OnScreen refuses
    // every point instead of using the last frame's camera.
    camera_ = nullptr;
    sightLines_.clear();
    if (auto* cameras = engine_.FindSystem<kit::LiveSet<kit::ThirdPersonCamera>>()) {
        cameras->ForEach([&](kit::ThirdPersonCamera& camera) {
            // If several cameras follow the same character, the last one visited is kept.
            if (camera.target.get() == &motor) camera_ = &camera;
        });
    }
    if (!camera_) return false;
    eye_ = camera_->viewPosition();
    forward_ = camera_->viewRotation() * engine::axis::forward;
    return true;
}

// A trigger volume or a collider that is not live is no solid shape, so the object's own position
// stands in for it.
glm::vec3 PlayerView::MiddleOf(const engine::SceneObject& object) {
    if (const auto* collider = object.Get<engine::Collider>(); collider && collider->live() && !collider->trigger)
        return collider->WorldShape().position;
    return object.transform().position();
}

bool PlayerView::OnScreen(glm::vec3 point) const {
    if (!camera_) return false;
    // The projection uses the reference canvas size, so the margin means the same at any window
    // resolution. The inFront test is needed because a point behind the camera can still project
    // inside the rectangle.
    const auto seen = camera_->WorldToCanvas(point, engine::kReferenceCanvasSize);
    return seen.inFront && seen.position.x >= -kScreenMargin && seen.position.y >= -kScreenMargin &&
           seen.position.x <= engine::kReferenceCanvasSize.x + kScreenMargin &&
           seen.position.y <= engine::kReferenceCanvasSize.y + kScreenMargin;
}

bool PlayerView::InSight(glm::vec3 point, const engine::SceneObject* thing) const {
    if (!OnScreen(point)) return false;
    const glm::vec3 toward = point - eye_;
    const float distance = glm::length(toward);
    // A point at the eye itself has no direction; returning here keeps LineTo from dividing by a
    // zero length.
    if (distance < 1e-3f) return true;
    const SightLine& line = LineTo(point);
    if (!line.blocked) return true;
    // A hit in the last 0.3 before the point counts as reaching it. For a point 20 away, a hit at
    // 19.8 leaves it in sight, while a hit at 19.5 does so only if it struck `thing` or a relative
    // of it.
    if (line.distance >= distance - 0.3f) return true;
    return thing && SameThing(line.object, thing);
}

// The reference returned points into sightLines_, and a later call may grow that vector and move
// its contents, so use it before asking for another line. The point must not coincide with the
// eye.
const PlayerView::SightLine& PlayerView::LineTo(glm::vec3 point) const {
    // Exact comparison is enough: within a frame the same thing yields the same coordinates, and a
    // near miss costs just one more ray.
    const auto known = std::find_if(sightLines_.begin(), sightLines_.end(), [&](const SightLine& l) { return l.point == point; });
    if (known != sightLines_.end()) return *known;
    const glm::vec3 toward = point - eye_;
    const float distance = glm::length(toward);
    engine::RayHit hit;
    // The character's own body is left out of the cast, as it can stand between a camera behind it
    // and whatever it faces.
    const engine::SceneObject* ignore = motor_ ? &motor_->object() : nullptr;
    const bool blocked = engine_.System<engine::Physics>().Raycast(eye_, toward / distance, distance, hit, false, ignore);
    return sightLines_.emplace_back(SightLine{point, blocked, hit.distance, blocked ? hit.object() : nullptr});
}

// Enemies and mines are both tagged "Enemy"; a mine lies flat, so it is looked at just
// above the ground.
std::vector<PlayerView::Seen> PlayerView::Tagged(float range, bool mines) const {
    std::vector<Seen> seen;
    if (!motor_) return seen;
    const glm::vec3 feet = motor_->transform().position();
    // Both tags feed one list, so a body and a head that are separate tagged objects become
    // separate entries.
    for (const char* tag : {"Enemy", "Head"}) {
        for (engine::SceneObject* candidate : engine_.FindAllByTag(tag)) {
            if (IsMine(*candidate) != mines) continue;
            const std::vector<glm::vec3> parts =
                mines ? std::vector<glm::vec3>{candidate->transform().position() + glm::vec3(0, 0.1f, 0)} : PartsOf(*candidate);
            // Out of range whichever part shows: no sight line needs casting to know it.
            const auto beyond = [&](glm::vec3 part) { return glm::distance(feet, part) > range; };
            if (std::all_of(parts.begin(), parts.end(), beyond)) continue;
            const std::optional<glm::vec3> at = SeenPoint(parts, *candidate);
            // The first part in sight decides. With a range of 20, a hidden middle at 19.9 and a
            // visible upper part at 20.1, the candidate is dropped.
            if (!at || beyond(*at)) continue;
            const float distance = glm::distance(feet, *at);
            seen.push_back({candidate, *at, distance});
        }
    }
    NearestFirst(seen);
    return seen;
}

std::vector<PlayerView::Seen> PlayerView::Enemies(float range) const { return Tagged(range, false); }

// The middle of a body, and its upper part: a soldier crouched behind sandbags shows only
// his head and shoulders.
std::vector<glm::vec3> PlayerView::PartsOf(const engine::SceneObject& object) {
    const glm::vec3 middle = MiddleOf(object);
    const auto* collider = object.Get<engine::Collider>();
    if (!collider || !collider->live() || collider->trigger) return {middle};
    glm::vec3 low, high;
    collider->WorldShape().Bounds(low, high);
    // The middle comes first because SeenPoint takes the first visible point, so the upper one is
    // used just when the middle is hidden. For a body with its middle at 0.9 and its top at 1.8,
    // the second point is at 0.9 + 0.63 = 1.53.
    return {middle, middle + glm::vec3(0, (high.y - middle.y) * 0.7f, 0)};
}

std::optional<glm::vec3> PlayerView::SeenPoint(const std::vector<glm::vec3>& points, const engine::SceneObject& thing) const {
    for (glm::vec3 point : points) {
        if (InSight(point, &thing)) return point;
    }
    return std::nullopt;
}

std::vector<PlayerView::Seen> PlayerView::Barriers(float range) const {
    std::vector<Seen> seen;
    if (!motor_) return seen;
    const glm::vec3 feet = motor_->transform().position();
    std::vector<game::BarrierDamageController*> barriers;
    for (const auto& root : engine_.roots()) {
        // Barriers are found by component rather than by tag, which means searching the whole tree
        // under every root.
        for (game::BarrierDamageController* b : root->GetAllInChildren<game::BarrierDamageController>()) barriers.push_back(b);
    }
    for (const game::BarrierDamageController* barrier : barriers) {
        const engine::SceneObject& object = barrier->object();
        const auto* collider = object.Get<engine::Collider>();
        if (!collider || !collider->live()) continue;  // broken: nothing left in the way
        // The barrier is passed as the thing looked for, so a ray stopped by its own surface still
        // counts as seeing it.
        const std::optional<glm::vec3> at = SeenPoint({collider->WorldShape().position}, object);
        if (!at || glm::distance(feet, *at) > range) continue;
        seen.push_back({const_cast<engine::SceneObject*>(&object), *at, glm::distance(feet, *at)});
    }
    NearestFirst(seen);
    return seen;
}

std::vector<PlayerView::Seen> PlayerView::Mines(float range) const { return Tagged(range, true); }

std::vector<PlayerView::Seen> PlayerView::Hazards(float range) const {
    std::vector<Seen> seen;
    if (!motor_) return seen;
    const glm::vec3 feet = motor_->transform().position();
    for (const char* tag : {"Lazer", "gass"}) {
        for (engine::SceneObject* candidate : engine_.FindAllByTag(tag)) {
            const auto* collider = candidate->Get<engine::Collider>();
            if (!collider || !collider->live()) continue;  // a beam switched off shows nothing
            const glm::vec3 at = collider->WorldShape().position;
            const float distance = glm::distance(feet, at);
            if (distance > range) continue;
            // One beam of a grid in sight is enough: the others need no sight line.
            engine::SceneObject& owner = HazardOwner(*candidate);
            // Later beams of a grid already listed are skipped, so its point and distance are
            // those of the first beam found in sight, which need not be the nearest one.
            if (std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.object == &owner; })) continue;
            if (!InSight(at, candidate)) continue;
            seen.push_back({&owner, at, distance});
        }
    }
    NearestFirst(seen);
    return seen;
}

kit::NavigationMarkerDisplay* PlayerView::MarkerDisplay() const {
    engine::SceneObject* object = engine_.FindByPath(std::string(kHud) + "NavigationMarker");
    return object && object->live() ? object->Get<kit::NavigationMarkerDisplay>() : nullptr;
}

std::optional<glm::vec3> PlayerView::RouteMarker() const {
    kit::NavigationMarkerDisplay* display = MarkerDisplay();
    if (!display) return std::nullopt;
    // The display may name a separate image as its marker; without one, the image on its own
    // object is what tells whether the marker shows.
    const auto* image = display->marker ? display->marker.get() : display->Get<engine::Image>();
    if (!image || !image->live()) return std::nullopt;  // the HUD shows no marker
    const kit::NavigationMarker* marker = display->CurrentMarker();
    if (!marker) return std::nullopt;
    // The marked point floats above the ground; the player walks to the ground under it.
    return marker->transform().position();
}

// Null covers a missing object, a hidden one and a hidden text alike, so callers treat all three
// as a figure not shown.
engine::Text* PlayerView::HudText(const std::string& path) const {
    engine::SceneObject* object = engine_.FindByPath(kHud + path);
    if (!object || !object->live()) return nullptr;
    engine::Text* text = object->Get<engine::Text>();
    return text && text->live() ? text : nullptr;
}

std::optional<int> PlayerView::Health() const {
    const engine::Text* text = HudText("HealthBar/Value");
    return text ? Number(text->text) : std::nullopt;
}

std::optional<PlayerView::Rounds> PlayerView::Ammo() const {
    const engine::Text* text = HudText("Ammo/Value");
    if (!text) return std::nullopt;
    const std::string_view shown = text->text;
    const std::size_t slash = shown.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // "24/90" gives a clip of 24 and a reserve of 90. If either half has no number at its start,
    // the whole reading is none rather than half a result.
    const std::optional<int> clip = Number(shown.substr(0, slash));
    const std::optional<int> reserve = Number(shown.substr(slash + 1));
    if (!clip || !reserve) return std::nullopt;
    return Rounds{*clip, *reserve};
}

float PlayerView::ClipShare() const {
    engine::SceneObject* object = engine_.FindByPath(std::string(kHud) + "Ammo/ClipFill");
    const engine::Image* gauge = object && object->live() ? object->Get<engine::Image>() : nullptr;
    // A hidden gauge reads as full, so it cannot pass for a clip that needs reloading.
    return gauge ? gauge->fillAmount() : 1.0f;
}

int PlayerView::Supplies(const std::string& button) const {
    const engine::Text* text = HudText(button + "/Count");
    return text ? Number(text->text).value_or(0) : 0;
}

bool PlayerView::CrosshairOnEnemy() const { return camera_ && camera_->enemyInSight(); }

bool PlayerView::CrosshairOn(const engine::SceneObject& thing) const {
    if (!motor_) return false;
    const kit::AimRay ray = motor_->aimRay();
    engine::RayHit hit;
    // The hit is read only after the cast reports one. The ray is the motor's aim ray, not the
    // eye's line used for sight, and it skips the character's own body.
    return engine_.System<engine::Physics>().Raycast(ray.origin, ray.direction, kCrosshairReach, hit, false, &motor_->object()) &&
           SameThing(hit.object(), &thing);
}

}  // namespace app
