#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace game {

// The player an enemy or a prop works against, found by its "Player" tag when the enemy
// starts. The handle tests false once the player is gone (declining the revive offer
// removes it) or switched off; whoever holds it then skips its logic for that frame.
class PlayerTarget {
public:
    static constexpr const char* kTag = "Player";

    void Find(const engine::Engine& engine);

    // The player, or null when there is none to act on.
    engine::SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }

    // Only while there is a player.
    glm::vec3 position() const { return get()->transform().position(); }
    glm::vec3 up() const { return get()->transform().up(); }
    float DistanceFrom(glm::vec3 point) const { return glm::length(position() - point); }

private:
    engine::Ref<engine::SceneObject> player_;
};

}  // namespace game
