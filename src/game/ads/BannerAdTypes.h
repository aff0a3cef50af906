#pragma once

namespace game {

// The backdrop kinds: standard banner, adaptive banner, medium rectangle.
enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };

}  // namespace game
