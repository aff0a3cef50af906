#pragma once

#include <array>
#include <cstddef>

#include "engine/debug/DebugLine.h"

namespace engine {
class Engine;
}

namespace desktop {

class FrameClock;
class ShapeBatch;
struct ViewPose;

// F1: the debug window. Frame times, what physics and navigation hold, the camera in
// use, and switches to outline colliders, triggers, the navigation mesh and the agents'
// ways; the buttons hold the game, step it by one frame and take a screenshot.
class DebugView {
public:
    bool visible = false;
    bool showColliders = false;
    bool showTriggers = false;
    bool showNavMesh = false;
    bool showPaths = false;

    void RecordFrame(float milliseconds);
    // Draws the window with Dear ImGui; true when its screenshot button was pressed.
    bool Draw(engine::Engine& engine, FrameClock& clock, const ViewPose& view, const ShapeBatch& batch, std::size_t soundVoices);
    // The outlines the switches ask for, in world space.
    void CollectLines(engine::Engine& engine, engine::DebugLines& out) const;

private:
    static constexpr std::size_t kHistory = 120;
    std::array<float, kHistory> frameMs_{};
    std::size_t next_ = 0;
    std::size_t recorded_ = 0;
};

}  // namespace desktop
