#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the format alone cannot see in a gameplay scene: each level has its start, route,
// objective and third-star time; levels and checkpoints are in order; every checkpoint's
// quota equals the enemies of its group that report a kill (0 only where the checkpoint
// moves the route on itself, or the level would never go on); every route ends in a point
// without a checkpoint; every enemy, gate or goal a level's objective names is in that
// level, and every hazard it names (lasers, gas, barriers) lies within 2 m of the way the
// route walks; and the menu lists each chapter's levels (its episode buttons, the chapter
// panel's episode count, and a chapter card's "N episodes"). Each problem reads
// "FILE: PLACE: expected ..., found ...".
// The scenes are built from the content folder, with its clip list; a scene that does not
// read is reported with its own error.
std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir);

// How many levels a gameplay scene holds, built as the game builds it; nothing when the
// scene does not read or has no level controller (its own errors say why when it is played).
std::optional<std::size_t> LevelCount(const std::filesystem::path& contentDir, const std::string& scene);

}  // namespace app
