/*
 * Switches list entries and fills stat bars for the menu panels, passing over entries and
 * references that aren't there.
 */
#include "game/menu/PanelParts.h"

#include "engine/ui/Image.h"

namespace game::panel_parts {

void ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    ShowAll(objects, false);
    // Index -1 or an unset entry gives null here, so everything stays hidden.
    if (engine::SceneObject* chosen = At(objects, index)) chosen->Activate(true);
}

void ShowStat(const engine::Ref<engine::Image>& bar, const std::vector<float>& stats, int index) {
    if (!bar || !InRange(stats, index)) return;
    // A stat of 75 becomes a fill of 0.75.
    bar->SetFillAmount(stats[static_cast<std::size_t>(index)] / 100.0f);
}

engine::SceneObject* CommonParent(const std::vector<engine::Ref<engine::SceneObject>>& models) {
    engine::SceneObject* first = At(models, 0);
    return first ? first->parent() : nullptr;
}

}  // namespace game::panel_parts
