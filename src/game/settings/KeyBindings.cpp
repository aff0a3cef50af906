/*
 * Keeps one key for each action and refuses to let two actions share one. Defaults come from the
 * action table; a whole set is built and then checked, while a single change is checked first and
 * refused with a text for the player. Both accept the same choosable keys.
 */
#include "game/settings/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {

namespace {

// Escape has to be here: Pause is rebindable and has it by default, so without it Made would
// reject the default keys.
constexpr std::string_view kNamedKeys[] = {"Space",       "Tab",       "Backspace",  "CapsLock", "Left Shift",
                                           "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
                                           "Up",          "Down",      "Left",       "Right",    "Escape"};

// Short enough for the corner of a HUD button.
constexpr std::pair<std::string_view, std::string_view> kShortLabels[] = {
    {"Escape", "ESC"},       {"Return", "ENTER"},      {"Mouse Left", "MOUSE L"}, {"Mouse Right", "MOUSE R"},
    {"Backspace", "BKSP"},   {"CapsLock", "CAPS"},     {"Left Shift", "L-SHIFT"}, {"Right Shift", "R-SHIFT"},
    {"Left Ctrl", "L-CTRL"}, {"Right Ctrl", "R-CTRL"}, {"Left Alt", "L-ALT"},     {"Right Alt", "R-ALT"},
    {"Up", "\u2191"},        {"Down", "\u2193"},       {"Left", "\u2190"},        {"Right", "\u2192"},
};

std::string Upper(std::string_view text) {
    std::string out(text);
    // Taking unsigned char matters, as toupper is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

}  // namespace

KeyBindings::KeyBindings() {
    // Slots go by enum value, not table position, so the count must cover the highest value.
    for (const ControlActionInfo& info : ControlActions()) keys_[Index(info.action)] = std::string(info.defaultKey);
}

std::optional<KeyBindings> KeyBindings::Made(const std::function<std::string(ControlAction)>& keyFor) {
    KeyBindings made;
    for (const ControlActionInfo& info : ControlActions()) {
        if (!info.rebindable) continue;
        std::string key = keyFor(info.action);
        if (!Bindable(key)) return std::nullopt;
        made.keys_[Index(info.action)] = std::move(key);
    }
    // Compared only once all keys are in place, so Reload on "G" with Grenade on "R" passes, while
    // both on "R" fails.
    for (std::size_t i = 0; i < made.keys_.size(); ++i) {
        for (std::size_t j = i + 1; j < made.keys_.size(); ++j) {
            if (made.keys_[i] == made.keys_[j]) return std::nullopt;
        }
    }
    return made;
}

std::optional<ControlAction> KeyBindings::ActionOn(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    for (const ControlActionInfo& info : ControlActions()) {
        if (KeyOf(info.action) == key) return info.action;
    }
    return std::nullopt;
}

bool KeyBindings::Bindable(std::string_view key) {
    // Capitals only: "W" passes, "w" and "1" do not.
    if (key.size() == 1) return key[0] >= 'A' && key[0] <= 'Z';
    return std::find(std::begin(kNamedKeys), std::end(kNamedKeys), key) != std::end(kNamedKeys);
}

std::string KeyBindings::Label(std::string_view key) {
    for (const auto& [name, label] : kShortLabels) {
        if (key == name) return std::string(label);
    }
    // Keys without a short form are just capitalised: "Space" becomes "SPACE".
    return Upper(key);
}

// With the defaults, Reload onto "G" gives "G is already GRENADE", and onto its own "R" gives an
// empty text.
std::string KeyBindings::RefusalFor(ControlAction action, std::string_view key) const {
    const ControlActionInfo& info = InfoOf(action);
    if (!info.rebindable) return std::string(info.label) + " keeps " + Label(KeyOf(action));
    if (!Bindable(key)) return Label(key) + " cannot be chosen: letters, space, tab, arrows and shift, ctrl or alt can";
    const std::optional<ControlAction> taken = ActionOn(key);
    if (taken && *taken != action) return Label(key) + " is already " + std::string(InfoOf(*taken).label);
    return {};
}

std::string KeyBindings::Rebind(ControlAction action, std::string_view key) {
    std::string refusal = RefusalFor(action, key);
    // The action's former key becomes free, as each action has a single slot.
    if (refusal.empty()) keys_[Index(action)] = std::string(key);
    return refusal;
}

}  // namespace game
