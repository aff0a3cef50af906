#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class Log;
}  // namespace engine

namespace game {

// Small steps the menu panels share: reaching into the scene's lists without running off
// their ends, and showing or hiding what the scene may have left out.
namespace panel_parts {

template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

template <typename T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Shown together with all its parents.
inline bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->live(); }

inline void Show(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (object) object->Activate(show);
}

inline void ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool show) {
    for (const auto& object : objects) Show(object, show);
}

// Everything in the list hidden, then the one at `index` shown, when there is one.
void ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index);

// A stat on the 0 to 100 scale as a bar's fill.
void ShowStat(const engine::Ref<engine::Image>& bar, const std::vector<float>& stats, int index);

// The parent of the first object of a list: the preview root the models share.
engine::SceneObject* CommonParent(const std::vector<engine::Ref<engine::SceneObject>>& models);

}  // namespace panel_parts

}  // namespace game
