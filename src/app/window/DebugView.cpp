/*
 * Shows live figures about the running game in a Dear ImGui window and gathers the outlines its
 * switches ask for. RecordFrame fills a ring of recent frame times, Draw reads that ring and the
 * engine's systems and acts on the FrameClock directly, while a screenshot request is only
 * returned for the caller to carry out. CollectLines reads the switches that Draw lets the user
 * change. Draw has to be called between the start and end of an ImGui frame.
 */
#include "app/window/DebugView.h"

#include <algorithm>
#include <numeric>

#include <imgui.h>

#include "app/window/FrameClock.h"
#include "app/window/ShapeBatch.h"
#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/debug/ColliderOutlines.h"
#include "engine/debug/NavMeshOutlines.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace desktop {

// Once the ring is full, next_ points at the oldest entry, which the next call overwrites.
// recorded_ stops at kHistory, so it is always the number of valid entries.
void DebugView::RecordFrame(float milliseconds) {
    frameMs_[next_] = milliseconds;
    next_ = (next_ + 1) % kHistory;
    recorded_ = std::min(recorded_ + 1, kHistory);
}

bool DebugView::Draw(engine::Engine& engine, FrameClock& clock, const ViewPose& view, const ShapeBatch& batch,
                     std::size_t soundVoices) {
    if (!visible) return false;
    bool screenshot = false;
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // The result is false when the window is collapsed, and the contents are then skipped. Passing
    // &visible adds a close box that clears the same flag F1 toggles.
    if (ImGui::Begin("Debug (F1)", &visible, ImGuiWindowFlags_AlwaysAutoResize)) {
        const float* history = frameMs_.data();
        // Valid entries fill the array from the front, so the first recorded_ ones are right for
        // the sum and the maximum, whatever their order in time. With none recorded, the checks
        // avoid a division by zero and reading past an empty range.
        const float average = recorded_ ? std::accumulate(history, history + recorded_, 0.0f) / static_cast<float>(recorded_) : 0;
        const float worst = recorded_ ? *std::max_element(history, history + recorded_) : 0;
        ImGui::Text("frame %.2f ms average, %.2f ms worst (%zu frames)", average, worst, recorded_);
        // The plot must begin at the oldest frame: at index 0 while the ring fills, at next_
        // afterwards. After 130 frames next_ is 10, so it runs from 10 to 119 and then 0 to 9. The
        // scale reaches at least 33 ms, so small jitter does not look like a spike.
        ImGui::PlotLines("##frames", history, static_cast<int>(recorded_), static_cast<int>(recorded_ == kHistory ? next_ : 0),
                         nullptr, 0.0f, std::max(33.0f, worst), {320, 48});
        const engine::Time& time = engine.time();
        ImGui::Text("game %.2f s, scale %.2f, frame %lld", static_cast<double>(time.gameTime()),
                    static_cast<double>(time.scale()), static_cast<long long>(time.frame()));
        ImGui::Text("scene \"%s\", view: %s", engine.scenes().activeSceneName().c_str(), view.source.c_str());
        ImGui::Separator();
        // A null result is an ordinary case, shown as "not in use"; the navigation lines below
        // work the same way.
        if (auto* physics = engine.FindSystem<engine::Physics>()) {
            ImGui::Text("physics: %zu colliders, %zu bodies", physics->world().colliderCount(), physics->world().bodyCount());
        } else {
            ImGui::TextUnformatted("physics: not in use");
        }
        if (auto* nav = engine.FindSystem<engine::NavMesh>()) {
            ImGui::Text("navigation: %s, %zu agents", nav->hasMesh() ? "mesh built" : "no mesh", nav->world().agentCount());
        } else {
            ImGui::TextUnformatted("navigation: not in use");
        }
        ImGui::Text("drawn: %zu shapes; sound: %zu voices", batch.size(), soundVoices);
        ImGui::Separator();
        ImGui::Checkbox("colliders", &showColliders);
        ImGui::SameLine();
        ImGui::Checkbox("triggers", &showTriggers);
        ImGui::Checkbox("navigation mesh", &showNavMesh);
        ImGui::SameLine();
        ImGui::Checkbox("agents' paths", &showPaths);
        ImGui::Separator();
        if (ImGui::Button(clock.held() ? "Go on (F2)" : "Hold (F2)")) clock.ToggleHeld();
        ImGui::SameLine();
        if (ImGui::Button("Step (F3)")) {
            // Holding comes first in effect as well as in order: StepFor throws away a requested
            // step when the clock is not held.
            clock.SetHeld(true);
            clock.StepOnce();
        }
        ImGui::SameLine();
        screenshot = ImGui::Button("Screenshot (F12)");
    }
    // ImGui requires End after every Begin, even when Begin returned false, so it stands outside
    // the condition.
    ImGui::End();
    return screenshot;
}

// Does not look at `visible`, so outlines that were switched on stay when the window is closed.
void DebugView::CollectLines(engine::Engine& engine, engine::DebugLines& out) const {
    engine::ColliderOutlines::Add(engine, showColliders, showTriggers, out);
    if (auto* nav = engine.FindSystem<engine::NavMesh>()) {
        if (showNavMesh) engine::NavMeshOutlines::AddMesh(*nav, out);
        if (showPaths) engine::NavMeshOutlines::AddAgentPaths(*nav, out);
    }
}

}  // namespace desktop
