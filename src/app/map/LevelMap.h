#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class MapPicture;

// What one level of a gameplay scene holds, seen from above (x across, z up the page):
// its solid geometry, its route with the checkpoints, its enemies by kind, hazards,
// props and the player's start. Gathered from the scene as the game builds it.
class LevelMap {
public:
    static constexpr engine::Color kBackground{0.12f, 0.13f, 0.15f, 1};

    struct Outline {
        std::vector<glm::vec2> points;  // world x, z
        engine::Color color;
    };
    struct Marker {
        glm::vec2 at;  // world x, z
        float radius = 0.5f;
        std::string kind;  // "drone", "big robot", ...: the legend's entry
        engine::Color color;
    };

    // Builds the level (0-based) of the loaded gameplay scene. Empty with `error` set
    // when the scene has no level controller or no such level.
    static LevelMap Gather(engine::Engine& engine, int level, std::string& error);

    // Draws it to fit a picture of `pixels` across, with a legend and a scale bar.
    void Draw(MapPicture& picture, const std::string& title) const;

    const std::vector<Marker>& enemies() const { return enemies_; }
    const std::vector<glm::vec2>& route() const { return route_; }
    const std::vector<glm::vec2>& checkpoints() const { return checkpoints_; }
    // Walkable ground above the floor that the player can walk to from the start.
    const std::vector<Outline>& raised() const { return raised_; }

private:
    // Where the world lands in the picture: the area that matters, scaled to fit the room
    // left of the legend, centred.
    struct Framing {
        glm::vec2 min, max;
        glm::vec2 margin;
        float scale = 1;
        float pictureHeight = 0;
        glm::vec2 ToPixel(glm::vec2 world) const;
        std::vector<glm::vec2> ToPixels(const std::vector<glm::vec2>& points) const;
    };
    static constexpr float kLegendWidth = 240;

    void AddGeometry(const engine::SceneObject& object);
    void AddRaisedGround(engine::Engine& engine, glm::vec3 start);
    Framing Frame(const MapPicture& picture) const;
    void DrawLevel(MapPicture& picture, const Framing& frame) const;
    void DrawLegend(MapPicture& picture, const std::string& title) const;

    std::vector<Outline> floors_;
    std::vector<Outline> raised_;  // walkable ground above the floor: platforms, stairs, ramps
    std::vector<Outline> solids_;
    std::vector<Outline> hazards_;
    std::vector<glm::vec2> route_;
    std::vector<glm::vec2> checkpoints_;
    std::vector<Marker> enemies_;
    std::vector<Marker> props_;
    glm::vec2 start_{0};
    bool hasStart_ = false;
};

}  // namespace app
