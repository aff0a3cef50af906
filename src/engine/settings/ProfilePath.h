#pragma once

#include <filesystem>

namespace engine {

// The folder that holds the player's data: $XDG_DATA_HOME/sectorclear, or
// ~/.local/share/sectorclear when XDG_DATA_HOME is unset, empty or relative.
// Throws SettingsStoreError when no home folder can be found at all.
std::filesystem::path DefaultDataDir();

// The profile database inside DefaultDataDir().
std::filesystem::path DefaultProfilePath();

// The folder for files the game can always make again (built navigation meshes):
// $XDG_CACHE_HOME/sectorclear, or ~/.cache/sectorclear when XDG_CACHE_HOME is unset, empty or
// relative. Empty, so that nothing is cached, when no home folder can be found.
std::filesystem::path DefaultCacheDir();

}  // namespace engine
