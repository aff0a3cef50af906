#pragma once

#include <functional>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace kit {

class CharacterHealth;
class CharacterMotor;
class ThirdPersonCamera;

// The points where a game plugs its own rules into the kit. The game installs them once
// per engine (engine.System<kit::KitHooks>()); a single character or display may override
// one through its own field of the same purpose. An empty hook means "the game adds
// nothing here".
class KitHooks : public engine::EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Kit; }
    explicit KitHooks(engine::Engine&) {}

    // A character's health has just reached zero through a deal.
    std::function<void(CharacterHealth&)> zeroHealth;
    // A character was asked to throw a grenade; runs before the kit looks at whether a
    // throw is already under way.
    std::function<void(CharacterMotor&)> grenadeRequest;
    // A character with a death-effect template is dying.
    std::function<void(CharacterMotor&)> killEffect;
    // Whether the game currently wants the aim marker shown.
    std::function<bool()> aimFlag;
    // The game's player camera, for displays that have no camera of their own.
    std::function<ThirdPersonCamera*()> playerCamera;
};

}  // namespace kit
