/*
 * Turns one level of the loaded scene into a flat picture seen from above. Gather fills the map:
 * the route and start come from the game manager's lists, a walk over the scene adds enemies,
 * checkpoints, props and collider outlines, and the navigation mesh adds raised ground that can be
 * reached from the start. Draw then only reads that data: Frame fits the area to the picture,
 * DrawLevel paints the layers through that framing, and DrawLegend explains the colours. World x
 * and z serve as the map's x and y throughout, and height survives just as a choice of layer or
 * colour.
 */
#include "app/map/LevelMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <typeinfo>

#include "app/map/MapPicture.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/Canvas.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"

namespace app {

namespace {

constexpr engine::Color kFloor{0.30f, 0.32f, 0.35f, 1};
constexpr engine::Color kSolid{0.66f, 0.68f, 0.72f, 1};
constexpr engine::Color kLowCover{0.78f, 0.66f, 0.42f, 1};
// Solids no taller than this are cover a player shoots over, drawn apart from the walls.
constexpr float kCoverHeight = 2.0f;
constexpr engine::Color kRoute{0.98f, 0.85f, 0.25f, 1};
constexpr engine::Color kCheckpoint{0.30f, 0.85f, 0.95f, 1};
constexpr engine::Color kStart{0.35f, 0.90f, 0.40f, 1};
constexpr engine::Color kProp{0.70f, 0.70f, 0.72f, 1};
constexpr engine::Color kText{0.95f, 0.95f, 0.95f, 1};
// DrawLegend tells lasers from gas by comparing outline colours, so this and kGas must stay
// different.
constexpr engine::Color kLaser{1.0f, 0.25f, 0.85f, 0.75f};
constexpr engine::Color kGas{0.45f, 0.95f, 0.35f, 0.55f};
// Walkable ground above the floor, deeper the higher it lies (up to kTallest).
constexpr engine::Color kRaisedLow{0.45f, 0.75f, 0.78f, 0.85f};
constexpr engine::Color kRaisedHigh{0.15f, 0.45f, 0.60f, 0.95f};
// Height above the player's start, not above world zero, from which a walkable polygon counts as
// raised.
constexpr float kRaised = 0.25f;
constexpr float kTallest = 4.0f;

glm::vec2 Flat(glm::vec3 p) { return {p.x, p.z}; }

// The game's own behaviours name what an object is ("Drone", "GateController"); the
// engine's and the kit's parts (colliders, renderers, health) do not.
bool IsGameBehaviour(const engine::Component& component) { return std::strncmp(typeid(component).name(), "N4game", 6) == 0; }

// What a player calls each enemy, and its colour on the map: warm, distinct from one
// another and from the route's yellow and the checkpoints' blue.
struct EnemyKind {
    // Compared as a whole with the component's typeName(), so a renamed behaviour class needs its
    // entry here renamed too; otherwise it falls back to the raw name and kOtherEnemy.
    const char* behaviour;
    const char* name;
    engine::Color color;
};
constexpr EnemyKind kEnemyKinds[] = {
    {"DroneAI", "drone", {1.0f, 0.45f, 0.10f, 1}},
    {"BigRobotAI", "big robot", {0.80f, 0.10f, 0.10f, 1}},
    {"SuicideBomberAI", "suicide bomber", {1.0f, 0.20f, 0.55f, 1}},
    {"MinesController", "mine", {0.75f, 0.40f, 0.20f, 1}},
    {"InvisibleEnemyAI", "dissolving soldier", {0.70f, 0.30f, 0.95f, 1}},
    {"CenteralizedEnemyController", "turret core", {1.0f, 0.60f, 0.60f, 1}},
    {"GunController", "turret gun", {0.95f, 0.30f, 0.30f, 1}},
    {"CustomCharacterController", "cover soldier", {1.0f, 0.70f, 0.30f, 1}},
};
constexpr engine::Color kOtherEnemy{0.90f, 0.25f, 0.25f, 1};

// The first game behaviour in component order names the object, so the order matters on objects
// with several. IsGameBehaviour looks for "N4game", which is how GCC and Clang spell the start of
// a type name nested in namespace game. Without such a component the object's own name is used.
std::string BehaviourOf(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (IsGameBehaviour(*component)) return std::string(component->typeName());
    }
    return object.name();
}

const EnemyKind* KnownKind(const std::string& behaviour) {
    for (const EnemyKind& kind : kEnemyKinds) {
        if (behaviour == kind.behaviour) return &kind;
    }
    return nullptr;
}

// An unlisted behaviour is still marked and gets its own legend line under its class name, though
// all such kinds share one colour.
LevelMap::Marker EnemyMarker(const engine::SceneObject& object, glm::vec2 at) {
    const std::string behaviour = BehaviourOf(object);
    if (const EnemyKind* kind = KnownKind(behaviour)) return {at, 0.6f, kind->name, kind->color};
    return {at, 0.6f, behaviour, kOtherEnemy};
}

// Floors (whatever ends at ground height) are drawn darker than what stands on them, so
// walls and cover read at a glance.
constexpr float kFloorTop = 0.3f;

std::vector<glm::vec2> Footprint(const engine::ColliderShape& shape) {
    if (shape.kind == engine::ColliderShape::Kind::Box) {
        std::vector<glm::vec2> corners;
        const glm::vec3 h = shape.halfExtents;
        // The corners go round in order, so the outline does not cross itself. They are taken at
        // the box's middle height and then rotated, so a turned box keeps its angle on the map.
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            corners.push_back(Flat(shape.position + shape.rotation * glm::vec3(s.x * h.x, 0, s.y * h.z)));
        return corners;
    }
    glm::vec3 min, max;
    shape.Bounds(min, max);
    const glm::vec2 centre = (Flat(min) + Flat(max)) * 0.5f;
    // Every other shape becomes a circle around its bounds, as wide as their longer side: bounds
    // of 3 by 1 give a radius of 1.5.
    const float radius = std::max(max.x - min.x, max.z - min.z) * 0.5f;
    std::vector<glm::vec2> circle;
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24;
        circle.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return circle;
}

// Parents are searched too, because a collider may sit on a child of the object that carries the
// body. AddGeometry uses this to keep things that physics can move out of the floors and walls.
bool HasBody(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        if (o->Get<engine::PhysicsBody>()) return true;
    }
    return false;
}

// Visits a parent before its children; a false from `visit` skips everything below that object but
// not its siblings.
void Walk(const engine::SceneObject& object, const std::function<bool(const engine::SceneObject&)>& visit) {
    if (!visit(object)) return;
    for (const auto& child : object.children()) Walk(*child, visit);
}

}  // namespace

// `level` counts from zero while the message counts from one: asking for 3 in a scene of three
// levels reports "not a level 4". On failure the map comes back empty with `error` set; on success
// `error` is left untouched, so the caller should pass it in empty.
LevelMap LevelMap::Gather(engine::Engine& engine, int level, std::string& error) {
    LevelMap map;
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || !manager->Levels) {
        error = "the scene has no level controller with its levels";
        return map;
    }
    if (level < 0 || static_cast<std::size_t>(level) >= manager->Levels->childCount()) {
        error = fmt::format("the scene has {} levels, not a level {}", manager->Levels->childCount(), level + 1);
        return map;
    }
    const engine::SceneObject& levelRoot = manager->Levels->child(static_cast<std::size_t>(level));
    if (static_cast<std::size_t>(level) < manager->LevelWayoints.size()) {
        if (const engine::SceneObject* route = manager->LevelWayoints[static_cast<std::size_t>(level)].get()) {
            // The order of the children is the order of the route: DrawLevel joins and numbers the
            // points as they come.
            for (const auto& point : route->children()) map.route_.push_back(Flat(point->transform().position()));
        }
    }
    // A level without a start position is still mapped, but gets no start mark and no raised
    // ground.
    if (manager->PlayerPosition && static_cast<std::size_t>(level) < manager->PlayerPosition->childCount()) {
        map.start_ = Flat(manager->PlayerPosition->child(static_cast<std::size_t>(level)).transform().position());
        map.hasStart_ = true;
    }
    // The shared scene (live), and the whole of this level whether released yet or not;
    // never the other levels, the UI or what outlives scenes.
    for (const auto& root : engine.roots()) {
        if (root->persistent()) continue;
        Walk(*root, [&](const engine::SceneObject& o) {
            if (o.Get<engine::Canvas>()) return false;
            // Tested before the live check below, so the chosen level is entered even while it is
            // switched off, and the other levels are cut with all they hold.
            if (o.parent() == manager->Levels.get()) return &o == &levelRoot;
            const bool inLevel = [&] {
                for (const engine::SceneObject* p = &o; p; p = p->parent()) {
                    if (p == &levelRoot) return true;
                }
                return false;
            }();
            // Outside the level, an object that is not live is dropped with its children; inside
            // it, such objects stay, because the level may not have been released yet.
            if (!inLevel && !o.live()) return false;
            if (o.HasTag("Enemy") && !(o.parent() && o.parent()->HasTag("Enemy"))) {
                // Leaving the walk here also keeps the enemy's colliders from AddGeometry, so a
                // robot is not drawn as a piece of wall.
                map.enemies_.push_back(EnemyMarker(o, Flat(o.transform().position())));
                return false;  // its parts are the enemy
            }
            // Checkpoints are kept in walk order, and their labels C1, C2 and so on follow it.
            if (o.Get<game::CheckpointActionsController>()) map.checkpoints_.push_back(Flat(o.transform().position()));
            map.AddGeometry(o);
            // A prop is a level object with a game behaviour and no collider of its own; one with
            // a collider is left to AddGeometry.
            if (inLevel && !o.Get<game::CheckpointActionsController>() && o.Get<engine::Collider>() == nullptr) {
                for (const auto& c : o.components()) {
                    if (IsGameBehaviour(*c)) {
                        map.props_.push_back({Flat(o.transform().position()), 0.4f, BehaviourOf(o), kProp});
                        // One marker per object, however many behaviours it has.
                        break;
                    }
                }
            }
            return true;
        });
    }
    if (map.hasStart_) {
        // Read again in three dimensions, since start_ has lost the height that raised ground is
        // measured from.
        const glm::vec3 start = manager->PlayerPosition->child(static_cast<std::size_t>(level)).transform().position();
        map.AddRaisedGround(engine, start);
    }
    return map;
}

// The mesh's polygons above the floor that the player can walk to from the start: where it
// climbs (roof tops and the like, out of reach, are left out).
void LevelMap::AddRaisedGround(engine::Engine& engine, glm::vec3 start) {
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    std::vector<glm::vec3> corners;
    for (const std::vector<glm::vec3>& polygon : navigation.WalkablePolygons()) {
        glm::vec3 middle(0);
        std::vector<glm::vec2> points;
        for (glm::vec3 p : polygon) {
            // Each corner adds its share of the average, so `middle` is the polygon's centre once
            // the loop ends.
            middle += p / static_cast<float>(polygon.size());
            points.push_back(Flat(p));
        }
        const float height = middle.y - start.y;
        // Height is tested first, so a path is searched just for raised polygons. The path itself
        // goes unused; what counts is whether one exists.
        if (height < kRaised || !navigation.FindPath(start, middle, 1.0f, corners)) continue;
        // A polygon 2 above the start gives t = 0.5 and the colour halfway between the two, with
        // red at 0.30 and alpha at 0.90. From kTallest upward, t stays at 1.
        const float t = std::min(height / kTallest, 1.0f);
        const engine::Color colour{
            kRaisedLow.r + (kRaisedHigh.r - kRaisedLow.r) * t, kRaisedLow.g + (kRaisedHigh.g - kRaisedLow.g) * t,
            kRaisedLow.b + (kRaisedHigh.b - kRaisedLow.b) * t, kRaisedLow.a + (kRaisedHigh.a - kRaisedLow.a) * t};
        raised_.push_back({points, colour});
    }
}

void LevelMap::AddGeometry(const engine::SceneObject& object) {
    // An object may carry several colliders, and each enabled one gets its own outline.
    for (const engine::Collider* collider : object.GetAll<engine::Collider>()) {
        if (!collider->enabled()) continue;
        const engine::ColliderShape shape = collider->WorldShape();
        // The hazard tags are tested before the trigger flag, so a beam or cloud is drawn even if
        // its collider is a trigger; other triggers are left out.
        if (object.HasTag("Lazer")) {
            hazards_.push_back({Footprint(shape), kLaser});
        } else if (object.HasTag("gass")) {
            hazards_.push_back({Footprint(shape), kGas});
        } else if (!collider->trigger && !HasBody(object)) {
            glm::vec3 min, max;
            shape.Bounds(min, max);
            // The top's world height picks the layer: 0.2 is floor, 1.2 is low cover and 3 is
            // wall. A top at exactly 2 still counts as cover.
            if (max.y < kFloorTop) {
                floors_.push_back({Footprint(shape), kFloor});
            } else {
                solids_.push_back({Footprint(shape), max.y <= kCoverHeight ? kLowCover : kSolid});
            }
        }
    }
}

glm::vec2 LevelMap::Framing::ToPixel(glm::vec2 world) const {
    // The vertical axis is flipped, as pixels count downward while z should grow upward on the
    // map. With min (0, 0), scale 10, margin (5, 0) and a picture 800 high, the point (3, 4) lands
    // at x 5 + 30 = 35 and y 800 - 30 - 40 = 730.
    return glm::vec2(margin.x + (world.x - min.x) * scale, pictureHeight - 30 - margin.y - (world.y - min.y) * scale);
}

std::vector<glm::vec2> LevelMap::Framing::ToPixels(const std::vector<glm::vec2>& points) const {
    std::vector<glm::vec2> pixels;
    for (glm::vec2 p : points) pixels.push_back(ToPixel(p));
    return pixels;
}

LevelMap::Framing LevelMap::Frame(const MapPicture& picture) const {
    // The area that matters: the route, the markers and what stands near them; a ground
    // plane much larger than the level would shrink everything else to dots.
    Framing frame{glm::vec2(1e9f), glm::vec2(-1e9f), glm::vec2(0), 1, static_cast<float>(picture.height())};
    // References into the frame, so what `include` widens is the frame itself.
    glm::vec2& min = frame.min;
    glm::vec2& max = frame.max;
    const auto include = [&](glm::vec2 p) { min = glm::min(min, p), max = glm::max(max, p); };
    for (glm::vec2 p : route_) include(p);
    for (glm::vec2 p : checkpoints_) include(p);
    // Solids widen the area, while floors, hazards and raised ground do not and may run past its
    // edge.
    for (const Outline& s : solids_) {
        for (glm::vec2 p : s.points) include(p);
    }
    for (const Marker& m : enemies_) include(m.at);
    for (const Marker& m : props_) include(m.at);
    if (hasStart_) include(start_);
    // With nothing included, min is still above max; a 40 by 40 area around the origin takes over.
    if (min.x > max.x) min = glm::vec2(-20), max = glm::vec2(20);
    // Besides leaving a border, this keeps the divisions below from a zero size: a single point
    // becomes an area of 8 by 8.
    min -= glm::vec2(4), max += glm::vec2(4);

    const float drawWidth = static_cast<float>(picture.width()) - kLegendWidth;
    // The 60 pixels are 30 above and 30 below the drawing; ToPixel takes off the lower 30.
    const float drawHeight = static_cast<float>(picture.height()) - 60;
    // One scale for both axes keeps shapes true, and the tighter side sets it. An area of 100 by
    // 50 in 900 by 600 pixels gets min(9, 12) = 9, which leaves 150 pixels of height, split into
    // margins of 75.
    frame.scale = std::min(drawWidth / (max.x - min.x), drawHeight / (max.y - min.y));
    // Centred in the drawing area, whichever way the level is long.
    frame.margin =
        glm::vec2((drawWidth - (max.x - min.x) * frame.scale) * 0.5f, (drawHeight - (max.y - min.y) * frame.scale) * 0.5f);
    return frame;
}

void LevelMap::DrawLevel(MapPicture& picture, const Framing& frame) const {
    // The order of painting is the order of layers: ground first, then hazards and the route, with
    // enemies and the start last so that nothing in the level covers them.
    for (const Outline& f : floors_) picture.FillPolygon(frame.ToPixels(f.points), f.color);
    for (const Outline& s : solids_) picture.FillPolygon(frame.ToPixels(s.points), s.color);
    // Clipped to the drawn area: the mesh of the shared scene may reach beyond the level.
    const auto drawn = [&](glm::vec2 p) {
        return p.x >= frame.min.x && p.x <= frame.max.x && p.y >= frame.min.y && p.y <= frame.max.y;
    };
    for (const Outline& r : raised_) {
        // A polygon with even one corner outside the area is left out whole rather than cut at the
        // edge.
        if (std::all_of(r.points.begin(), r.points.end(), drawn)) picture.FillPolygon(frame.ToPixels(r.points), r.color);
    }
    for (const Outline& h : hazards_) picture.FillPolygon(frame.ToPixels(h.points), h.color);
    // Starting at 1 pairs each point with the one before it, so an empty or single-point route
    // draws no line.
    for (std::size_t i = 1; i < route_.size(); ++i)
        picture.Line(frame.ToPixel(route_[i - 1]), frame.ToPixel(route_[i]), 3, kRoute);
    for (std::size_t i = 0; i < route_.size(); ++i) {
        picture.FillCircle(frame.ToPixel(route_[i]), 5, kRoute);
        picture.Text(frame.ToPixel(route_[i]) + glm::vec2(6, -18), std::to_string(i + 1), 14, kRoute);
    }
    for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
        picture.Ring(frame.ToPixel(checkpoints_[i]), 11, 3, kCheckpoint);
        picture.Text(frame.ToPixel(checkpoints_[i]) + glm::vec2(12, 2), fmt::format("C{}", i + 1), 14, kCheckpoint);
    }
    for (const Marker& p : props_) {
        const glm::vec2 c = frame.ToPixel(p.at);
        picture.FillPolygon({c + glm::vec2(-4, -4), c + glm::vec2(4, -4), c + glm::vec2(4, 4), c + glm::vec2(-4, 4)}, p.color);
    }
    // The floor of 5 pixels keeps enemies visible on large levels: a radius of 0.6 at scale 5
    // would be just 3 pixels.
    for (const Marker& e : enemies_) picture.FillCircle(frame.ToPixel(e.at), std::max(5.0f, e.radius * frame.scale), e.color);
    if (hasStart_) {
        const glm::vec2 s = frame.ToPixel(start_);
        picture.FillPolygon({s + glm::vec2(0, -10), s + glm::vec2(9, 7), s + glm::vec2(-9, 7)}, kStart);
        picture.Text(s + glm::vec2(10, 0), "start", 14, kStart);
    }
}

// What each colour is, with counts.
void LevelMap::DrawLegend(MapPicture& picture, const std::string& title) const {
    float y = 16;
    const float x = static_cast<float>(picture.width()) - kLegendWidth + 16;
    picture.Text({x, y}, title, 18, kText);
    y += 34;
    // `y` is a running cursor that each entry moves down by 22, so the order of the calls below is
    // the order of the legend. The title sits at 16, the first entry at 50 and the second at 72.
    const auto entry = [&](engine::Color colour, const std::string& label) {
        picture.FillCircle({x + 7, y + 9}, 6, colour);
        picture.Text({x + 20, y}, label, 14, kText);
        y += 22;
    };
    // Grouped by kind for the counts; the map's ordering also lists the kinds alphabetically,
    // whatever order the walk met them in.
    std::map<std::string, std::pair<int, engine::Color>> kinds;
    for (const Marker& e : enemies_) {
        auto& k = kinds[e.kind];
        ++k.first;
        k.second = e.color;
    }
    for (const auto& [kind, counted] : kinds) entry(counted.second, fmt::format("{} x{}", kind, counted.first));
    entry(kCheckpoint, fmt::format("checkpoints: {}", checkpoints_.size()));
    entry(kRoute, fmt::format("route points: {}", route_.size()));
    const auto hazardCount = [&](engine::Color colour) {
        // A hazard outline stores no kind, so its colour identifies it.
        return std::count_if(hazards_.begin(), hazards_.end(), [&](const Outline& h) { return h.color == colour; });
    };
    if (hazardCount(kLaser) > 0) entry(kLaser, "laser grid");
    if (hazardCount(kGas) > 0) entry(kGas, "gas");
    entry(kSolid, "walls");
    entry(kLowCover, "cover (under 2 m)");
    if (!raised_.empty()) entry(kRaisedHigh, "raised ground (darker: higher)");
    if (!props_.empty()) entry(kProp, fmt::format("props: {}", props_.size()));
    entry(kStart, "player start");
}

void LevelMap::Draw(MapPicture& picture, const std::string& title) const {
    // One framing serves both the level and the scale bar, so the bar's length matches the
    // drawing: at scale 9, 10 m is 90 pixels.
    const Framing frame = Frame(picture);
    DrawLevel(picture, frame);
    DrawLegend(picture, title);
    // Scale bar: 10 m.
    const glm::vec2 bar(16, static_cast<float>(picture.height()) - 16);
    picture.Line(bar, bar + glm::vec2(10 * frame.scale, 0), 3, kText);
    picture.Text(bar + glm::vec2(10 * frame.scale + 8, -12), "10 m", 14, kText);
}

}  // namespace app
