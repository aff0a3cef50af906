/*
 * Finds profile entries whose stored type differs from the one the game keeps under that key.
 * Check leaves the entries as they are and collects corrections in `repairs`, a note for each, and
 * a refusal when a text cannot become a number. Keys that are listed for neither type pass
 * untouched.
 */
#include "app/ProfileValueTypes.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <optional>

#include "game/profile/PlayerProfile.h"

namespace app {

namespace {

// A whole number as the game would have written it: decimal, an optional '-', in range.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before its end and 2147483648 is out of range, so both give nothing; "-5"
    // passes.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Long texts are cut in messages.
std::string Shown(const std::string& text) {
    constexpr std::size_t kLongest = 40;
    // A text of 41 characters shows its first 40 and "...".
    return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

}  // namespace

ProfileValueTypes ProfileValueTypes::Check(const std::vector<engine::SettingsStore::Batch::Write>& entries) {
    ProfileValueTypes result;
    for (const auto& [key, value] : entries) {
        const auto* text = std::get_if<std::string>(&value);
        if (text && game::keys::HoldsNumber(key)) {
            if (const auto number = WholeNumber(*text)) {
                result.repairs.SetInt(key, *number);
                result.notes.push_back(
                    fmt::format("\"{}\" held the text \"{}\"; it is stored as the number {} again", key, *text, *number));
            } else if (result.refusal.empty()) {
                // Only the first refusal is kept, but the loop goes on, so repairs may stand
                // beside it.
                result.refusal = fmt::format("\"{}\" holds the text \"{}\" where the game keeps a number", key, Shown(*text));
            }
        } else if (!text && game::keys::HoldsText(key)) {
            // A value that is not text must be an int32 here, or std::get would throw.
            const std::int32_t number = std::get<std::int32_t>(value);
            result.repairs.SetString(key, std::to_string(number));
            result.notes.push_back(fmt::format("\"{}\" held the number {}; it is stored as text again", key, number));
        }
    }
    return result;
}

}  // namespace app
