#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/Letterbox.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {
class Engine;
}
namespace desktop {
class GameWindow;
}

namespace window_test {

// A PNG read back from disk, RGB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    static Picture Load(const std::filesystem::path& file);
    glm::vec3 At(int x, int y) const;
};

// The window's next frame saved as NAME in the tests' screenshot folder and read back.
Picture Shot(desktop::GameWindow& window, const std::string& name);

// An enemy in the view: where its body stands on the picture and whether its colour shows there.
struct EnemyInView {
    std::string path;
    glm::vec2 at{0};
    bool shows = false;
};

// Checks a screenshot against the scene that was on screen, from the scene's own model,
// so the same checks hold for any scene: every label shows pixels of its text colour
// inside its rectangle, every button shows its face and its label, and the enemies in
// the view (tagged "Enemy", their body the solid shapes on and under them) show their
// colours where they stand: at least one of them, since a wall or cover may hide the rest.
class ScreenshotCheck {
public:
    explicit ScreenshotCheck(const Picture& picture);

    bool Blank() const;
    // Pixels inside a reference-canvas rectangle within `tolerance` of the colour in every channel.
    int CountNear(const engine::Rect& canvasRect, engine::Color color, float tolerance = 0.12f) const;
    // Pixels round a window point whose hue (colour with brightness taken out) matches, give or
    // take what the sky's bluish ambient light does to a face in shade.
    int CountSameHue(glm::vec2 windowPoint, int radius, engine::Color color) const;
    // Pixels inside a window rectangle (min, max corners) of any of the colours' hues.
    int CountSameHueIn(glm::vec2 min, glm::vec2 max, const std::vector<engine::Color>& colors) const;
    // The live enemies whose body lies inside the view, seen or hidden.
    std::vector<EnemyInView> EnemiesInView(engine::Engine& engine) const;
    // One line per element of the scene that the picture does not show.
    std::vector<std::string> CheckScene(engine::Engine& engine) const;

    const desktop::Letterbox& letterbox() const { return box_; }

private:
    void CheckLabels(engine::Engine& engine, std::vector<std::string>& problems) const;
    void CheckEnemies(engine::Engine& engine, std::vector<std::string>& problems) const;

    const Picture& picture_;
    desktop::Letterbox box_;
};

}  // namespace window_test
