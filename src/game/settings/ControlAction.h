#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/scene/FieldTraits.h"

namespace game {

// Everything a player does with keys or a controller. The character's own moves go to the
// character kit's input; the rest press the on-screen control that carries the action
// (ActionButton), exactly as a tap on it would, so a key does what the touch player's
// button does and nothing more.
enum class ControlAction {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    Fire,
    Aim,
    Reload,
    Cover,
    Grenade,
    AmmoRefill,
    HealthKit,
    AutoFire,
    Watch,    // an offer's or a result's watch-a-video button
    Pause,    // also closes the panel in front (offers, settings) and resumes
    Confirm,  // the panel's main button: OK, buy, next, restart
};

struct ControlActionInfo {
    ControlAction action;
    std::string_view label;       // as the settings panel lists it
    std::string_view defaultKey;  // named as the window names keys ("W", "Escape", "Mouse Left")
    std::string_view padButton;   // the controller's, as hints show it ("RB"); a stick for the moves
    bool rebindable;              // a key the settings panel may change
    bool pressesControl;          // acts through the control that carries it, not the character
};

inline constexpr std::size_t kControlActionCount = 15;
const std::array<ControlActionInfo, kControlActionCount>& ControlActions();
const ControlActionInfo& InfoOf(ControlAction action);
// The name content and the profile use ("AmmoRefill").
std::string_view NameOf(ControlAction action);
std::optional<ControlAction> ActionNamed(std::string_view name);
// The action a controller button does through the control that carries it, if any (its
// moves for the character are the pad bindings').
std::optional<ControlAction> ActionOnPadButton(std::string_view button);

}  // namespace game

SC_ENUM_NAMES(game::ControlAction, {game::ControlAction::MoveForward, "MoveForward"}, {game::ControlAction::MoveBack, "MoveBack"},
              {game::ControlAction::MoveLeft, "MoveLeft"}, {game::ControlAction::MoveRight, "MoveRight"},
              {game::ControlAction::Fire, "Fire"}, {game::ControlAction::Aim, "Aim"}, {game::ControlAction::Reload, "Reload"},
              {game::ControlAction::Cover, "Cover"}, {game::ControlAction::Grenade, "Grenade"},
              {game::ControlAction::AmmoRefill, "AmmoRefill"}, {game::ControlAction::HealthKit, "HealthKit"},
              {game::ControlAction::AutoFire, "AutoFire"}, {game::ControlAction::Watch, "Watch"},
              {game::ControlAction::Pause, "Pause"}, {game::ControlAction::Confirm, "Confirm"});
