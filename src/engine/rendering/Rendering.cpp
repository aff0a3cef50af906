#include "engine/rendering/Rendering.h"

#include <algorithm>

#include "engine/rendering/GlowLight.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// Each item knows its place, so leaving the list is a swap with the last: order means
// nothing to a depth-tested draw or to a sum of lights.
template <typename T>
void Rendering::AddListed(std::vector<T*>& list, T& item) {
    if (item.listIndex_ != SIZE_MAX) return;
    item.listIndex_ = list.size();
    list.push_back(&item);
}

template <typename T>
void Rendering::RemoveListed(std::vector<T*>& list, T& item) {
    const std::size_t index = item.listIndex_;
    if (index == SIZE_MAX || index >= list.size() || list[index] != &item) return;
    list[index] = list.back();
    list[index]->listIndex_ = index;
    list.pop_back();
    item.listIndex_ = SIZE_MAX;
}

void Rendering::Add(Renderer& renderer) { AddListed(renderers_, renderer); }
void Rendering::Remove(Renderer& renderer) { RemoveListed(renderers_, renderer); }
void Rendering::AddGlowLight(GlowLight& light) { AddListed(glowLights_, light); }
void Rendering::RemoveGlowLight(GlowLight& light) { RemoveListed(glowLights_, light); }

void Rendering::AddLighting(SceneLighting& lighting) {
    RemoveLighting(lighting);
    lightings_.push_back(&lighting);
}

void Rendering::RemoveLighting(SceneLighting& lighting) { std::erase(lightings_, &lighting); }

}  // namespace engine
