/*
 * Builds the text that locates an error inside a content file. A path grows one step at a time, by
 * key or by index. The append functions change the caller's string, while the JsonPath pair work
 * on a copy of the parent.
 */
#include "engine/content/JsonPath.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine::content {

namespace {

// An empty key or a leading digit is not plain: `door_2` follows a dot, but `2nd` becomes
// `["2nd"]`.
bool IsPlainKey(std::string_view key) {
    if (key.empty() || (key.front() >= '0' && key.front() <= '9')) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

void AppendKey(std::string& path, std::string_view key) {
    if (IsPlainKey(key)) {
        // The first key gets no dot: `speed` on an empty path stays `speed`.
        if (!path.empty()) path += '.';
        path += key;
    } else {
        path += '[';
        path += Quote(key);
        path += ']';
    }
}

void AppendIndex(std::string& path, std::size_t index) {
    path += '[';
    path += std::to_string(index);
    path += ']';
}

std::string JsonPath(std::string_view parent, std::string_view key) {
    std::string path(parent);
    AppendKey(path, key);
    return path;
}

std::string JsonPath(std::string_view parent, std::size_t index) {
    std::string path(parent);
    AppendIndex(path, index);
    return path;
}

std::string At(std::string_view path) { return path.empty() ? std::string("at the top: ") : "at " + std::string(path) + ": "; }

std::string Quote(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    const std::string shown(text.substr(0, kLongest));
    // Replacing keeps a cut through a multi-byte character from making the text unprintable.
    std::string quoted = nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Goes in before the closing quote; the test uses the unescaped byte count, since escaping
    // lengthens `quoted`.
    if (text.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace engine::content
