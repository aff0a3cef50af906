#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/settings/ControlAction.h"

namespace game {

// The key of every action, keys named as the window names them ("W", "Left Shift").
// No key does two things: a rebinding onto a key in use is refused with the reason.
class KeyBindings {
public:
    // The defaults: ControlActions()' default keys.
    KeyBindings();
    // Each rebindable action on the key `keyFor` names; nothing when one of those is not a
    // key a player may choose or two actions would share one (swapped keys are fine).
    static std::optional<KeyBindings> Made(const std::function<std::string(ControlAction)>& keyFor);

    const std::string& KeyOf(ControlAction action) const { return keys_[Index(action)]; }
    // The action on a key, if any.
    std::optional<ControlAction> ActionOn(std::string_view key) const;

    // Why `key` cannot be bound to `action`, or empty when it can (the action's own key
    // included).
    std::string RefusalFor(ControlAction action, std::string_view key) const;
    // Binds it when nothing refuses; returns the refusal otherwise, leaving the bindings as
    // they were.
    std::string Rebind(ControlAction action, std::string_view key);

    // Keys a player may choose: letters, space, tab, the arrows and the modifiers. Digits
    // pick weapons, Enter confirms and F1 to F12 belong to the window.
    static bool Bindable(std::string_view key);
    // As a hint or the panel shows it: "ESC", "L-SHIFT", "MOUSE L".
    static std::string Label(std::string_view key);

    bool operator==(const KeyBindings&) const = default;

private:
    static std::size_t Index(ControlAction action) { return static_cast<std::size_t>(action); }

    std::array<std::string, kControlActionCount> keys_;
};

}  // namespace game
