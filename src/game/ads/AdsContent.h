#pragma once

#include <filesystem>

namespace game {

// Points the ads module's resources ("Ad ids", "Store links") at CONTENT_DIR/ads. Call it
// when the program starts, before the first scene; until then those assets are missing
// and the ads facade stays disabled.
void UseAdsContent(const std::filesystem::path& contentDir);

}  // namespace game
