/*
 * Holds the table of actions with their default keys, controller buttons and flags, and the
 * lookups over it. Table lookups stop at the first match, while the names for content and the
 * profile come from the enum's own name list, not from the labels.
 */
#include "game/settings/ControlAction.h"

namespace game {

// Built once, on the first call, and handed out by reference to every caller.
const std::array<ControlActionInfo, kControlActionCount>& ControlActions() {
    using A = ControlAction;
    // In the order the settings panel lists them. The controller's layout is fixed.
    static const std::array<ControlActionInfo, kControlActionCount> table = {{
        {A::MoveForward, "MOVE FORWARD", "W", "LEFT STICK", true, false},
        {A::MoveBack, "MOVE BACK", "S", "LEFT STICK", true, false},
        {A::MoveLeft, "MOVE LEFT", "A", "LEFT STICK", true, false},
        {A::MoveRight, "MOVE RIGHT", "D", "LEFT STICK", true, false},
        {A::Fire, "FIRE", "Mouse Left", "RT", false, false},
        {A::Aim, "AIM", "Mouse Right", "LT", false, false},
        {A::Reload, "RELOAD", "R", "X", true, false},
        {A::Cover, "COVER (HOLD)", "C", "B", true, false},
        {A::Grenade, "GRENADE", "G", "Y", true, true},
        {A::AmmoRefill, "AMMO REFILL", "T", "RB", true, true},
        {A::HealthKit, "HEALTH KIT", "H", "D-PAD \u2191", true, true},
        {A::AutoFire, "AUTO FIRE", "F", "LB", true, true},
        // In a panel nobody reloads: the reload button watches there.
        {A::Watch, "WATCH A VIDEO", "V", "X", true, true},
        {A::Pause, "PAUSE / BACK", "Escape", "START", true, true},
        {A::Confirm, "CONFIRM", "Return", "A", false, true},
    }};
    return table;
}

// Searches by value, so the table's order need not follow the enum's.
const ControlActionInfo& InfoOf(ControlAction action) {
    for (const ControlActionInfo& info : ControlActions()) {
        if (info.action == action) return info;
    }
    return ControlActions().back();  // every action is in the table
}

// For AmmoRefill this gives "AmmoRefill", not the label "AMMO REFILL"; a value without a name
// gives an empty view.
std::string_view NameOf(ControlAction action) {
    for (const auto& [value, name] : engine::EnumNames<ControlAction>::values) {
        if (value == action) return name;
    }
    return {};
}

// The match is exact, so "autofire" finds nothing.
std::optional<ControlAction> ActionNamed(std::string_view name) {
    for (const auto& [value, text] : engine::EnumNames<ControlAction>::values) {
        if (name == text) return value;
    }
    return std::nullopt;
}

std::optional<ControlAction> ActionOnPadButton(std::string_view button) {
    for (const ControlActionInfo& info : ControlActions()) {
        // Reload and Watch share "X", but only Watch presses a control, so "X" gives Watch; "B"
        // gives nothing, since Cover acts on the character.
        if (info.pressesControl && info.padButton == button) return info.action;
    }
    return std::nullopt;
}

}  // namespace game
