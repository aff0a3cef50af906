#pragma once

#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/scene/FieldTraits.h"
#include "engine/core/Rect.h"

namespace engine {

class Engine;

enum class ScreenOrientation { Portrait, PortraitFlipped, Landscape, LandscapeFlipped, Automatic };

// The display the game is shown on: its size in pixels, density, orientation and the
// safe area (the part not covered by notches and rounded corners). The window sets it
// from the real window; tests set it to stand for a device. Screen rectangles are in
// pixels with the origin at the top-left corner and y growing downwards, as the window's
// and the UI's coordinates are.
//
// Defaults: 1280 x 720 pixels, 160 dpi (one density unit per pixel), landscape-left, the
// safe area the whole screen.
class Screen : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Platform; }
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultDpi = 160.0f;

    explicit Screen(Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // Always a concrete orientation: while rotation is automatic it follows the shape of
    // the screen (landscape-left when wider than tall, else portrait).
    ScreenOrientation orientation() const;
    ScreenOrientation requestedOrientation() const { return orientation_; }
    // The safe area, inside the screen. It is the whole screen until one is set.
    Rect safeArea() const;
    // Goes up by one on every change of size, density, orientation or safe area, so that
    // a layout can follow by comparing it once per frame.
    std::uint64_t changeCount() const { return changes_; }

    // A size or density that is not positive is refused with a log line. A set safe area
    // is kept inside the screen, also when the screen later shrinks.
    void SetResolution(int width, int height);
    void SetDpi(float dpi);
    void SetOrientation(ScreenOrientation orientation);
    void SetSafeArea(const Rect& area);
    // Back to the whole screen, following later size changes.
    void ResetSafeArea();

private:
    void Changed() { ++changes_; }

    Engine& engine_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    ScreenOrientation orientation_ = ScreenOrientation::Landscape;
    bool safeAreaSet_ = false;
    Rect safeArea_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine

SC_ENUM_NAMES(engine::ScreenOrientation, {engine::ScreenOrientation::Portrait, "Portrait"},
              {engine::ScreenOrientation::PortraitFlipped, "PortraitFlipped"},
              {engine::ScreenOrientation::Landscape, "Landscape"},
              {engine::ScreenOrientation::LandscapeFlipped, "LandscapeFlipped"},
              {engine::ScreenOrientation::Automatic, "Automatic"});
