#include "engine/rendering/Rendering.h"

#include "engine/rendering/Renderer.h"

namespace engine {

void Rendering::Add(Renderer& renderer) {
    if (renderer.listIndex_ != SIZE_MAX) return;
    renderer.listIndex_ = renderers_.size();
    renderers_.push_back(&renderer);
}

void Rendering::Remove(Renderer& renderer) {
    const std::size_t index = renderer.listIndex_;
    if (index == SIZE_MAX || index >= renderers_.size() || renderers_[index] != &renderer) return;
    // Swap with the last: order means nothing to a depth-tested draw.
    renderers_[index] = renderers_.back();
    renderers_[index]->listIndex_ = index;
    renderers_.pop_back();
    renderer.listIndex_ = SIZE_MAX;
}

}  // namespace engine
