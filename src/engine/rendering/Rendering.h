#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Renderer;

// The renderers the window draws: every live one, in no particular order.
class Rendering : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Platform; }
    explicit Rendering(Engine&) {}

    const std::vector<Renderer*>& renderers() const { return renderers_; }

private:
    friend class Renderer;
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    std::vector<Renderer*> renderers_;
};

}  // namespace engine
