#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::content {

// Reads one JSON content file. On failure returns null and puts the reason, naming the
// file, into `error`; nothing is thrown, so a bad file never takes the game down.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error);

// "states[2].name": where a value sits in a file, written as scene-file errors write it
// (keys that would not read plainly are quoted: clips["Door open"]).
std::string JsonPath(std::string_view parent, std::string_view key);
std::string JsonPath(std::string_view parent, std::size_t index);
// "at states[2].name: " for a problem there; "at the top: " for the whole file.
std::string At(std::string_view path);

}  // namespace engine::content
