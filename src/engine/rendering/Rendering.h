#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class GlowLight;
class Renderer;
class SceneLighting;

// What the window draws: every live renderer and glowing light, in no particular order,
// and the scene's lighting.
class Rendering : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Platform; }
    explicit Rendering(Engine&) {}

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<GlowLight*>& glowLights() const { return glowLights_; }
    // The live lighting activated last, or null: the window then draws a plain day.
    const SceneLighting* lighting() const { return lightings_.empty() ? nullptr : lightings_.back(); }

private:
    friend class Renderer;
    friend class GlowLight;
    friend class SceneLighting;
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void AddGlowLight(GlowLight& light);
    void RemoveGlowLight(GlowLight& light);
    void AddLighting(SceneLighting& lighting);
    void RemoveLighting(SceneLighting& lighting);
    template <typename T>
    static void AddListed(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveListed(std::vector<T*>& list, T& item);

    std::vector<Renderer*> renderers_;
    std::vector<GlowLight*> glowLights_;
    std::vector<SceneLighting*> lightings_;  // in the order they became live
};

}  // namespace engine
