/*
 * Every late frame gathers the hurt enemies ahead of the camera from the live set of anchors,
 * ranks them by distance and deals the bars out in that order. A bar belongs to no enemy: it takes
 * whichever one holds its rank this frame, so its place, fill and colour are all written again.
 * The anchors are held as raw pointers, collected and used within the same call.
 */
#include "game/enemies/EnemyHealthBars.h"

#include <algorithm>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/core/Rect.h"
#include "engine/ui/UiRect.h"
#include "game/enemies/HealthBarAnchor.h"
#include "game/level/GameManager.h"
#include "kit/LiveSet.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace game {

// Both limits are strict, so exactly 0.75 is already yellow and exactly 0.25 already red.
engine::Color EnemyHealthBars::ColorFor(float share) {
    if (share > 0.75f) return {0.3f, 0.85f, 0.3f, 1};
    if (share > 0.25f) return {1.0f, 0.85f, 0.15f, 1};
    return {0.95f, 0.2f, 0.15f, 1};
}

kit::ThirdPersonCamera* EnemyHealthBars::View() const {
    if (camera) return camera.get();
    const GameManager* level = GameManager::instance.get();
    return level ? level->PlayerCamera.get() : nullptr;
}

void EnemyHealthBars::OnLateFrame() {
    hurt_.clear();
    const kit::ThirdPersonCamera* view = View();
    // With no camera the list stays empty, so the loop below hides the bars and never dereferences
    // the null view.
    if (view) {
        if (const auto* anchors = engine().FindSystem<kit::LiveSet<HealthBarAnchor>>()) {
            anchors->ForEach([&](const HealthBarAnchor& enemy) {
                if (!enemy.damaged() || !enemy.alive()) return;
                const float distance = glm::distance(enemy.point(), view->viewPosition());
                if (distance > range || !view->WorldToCanvas(enemy.point(), engine::kReferenceCanvasSize).inFront) return;
                hurt_.emplace_back(distance, &enemy);
            });
        }
    }
    std::sort(hurt_.begin(), hurt_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < bars.size(); ++i) {
        engine::SceneObject* bar = bars[i].get();
        if (!bar) continue;
        // With three bars and five hurt enemies, the two farthest get none.
        const bool shown = i < hurt_.size();
        if (bar->active() != shown) bar->Activate(shown);
        if (shown) Show(*bar, *hurt_[i].second, *view);
    }
}

void EnemyHealthBars::Show(engine::SceneObject& bar, const HealthBarAnchor& enemy, const kit::ThirdPersonCamera& view) {
    if (auto* rect = bar.Get<engine::UiRect>())
        rect->MovePivotTo(view.WorldToCanvas(enemy.point(), engine::kReferenceCanvasSize).position);
    // A start of zero would divide by zero, so it shows as an empty bar.
    const float share = enemy.startHealth() > 0 ? enemy.health() / enemy.startHealth() : 0.0f;
    for (std::size_t c = 0; c < bar.childCount(); ++c) {
        if (auto* fill = bar.child(c).Get<engine::Image>()) {
            fill->SetFillAmount(share);
            fill->color = ColorFor(fill->fillAmount());
        }
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::EnemyHealthBars, "EnemyHealthBars") {
    SC_FIELD(bars);
    SC_FIELD(camera);
    SC_FIELD(range).Unit("m");
}
