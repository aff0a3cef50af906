#pragma once

#include "engine/core/Rect.h"

namespace game {

// Devices whose safe area the editor can stand in for.
enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };

// A device's safe area as parts of its screen (0..1, origin top-left, y down), upright and
// turned on its side.
struct NormalisedSafeArea {
    engine::Rect portrait{0, 0, 1, 1};
    engine::Rect landscape{0, 0, 1, 1};
};

// Our figures for each device, from its notch, corners and home bar; the whole screen for None.
NormalisedSafeArea SimulatedSafeArea(SimDevice device);
// The normalised area for the screen's shape, in the screen's pixels.
engine::Rect ScaleSafeArea(const NormalisedSafeArea& area, int screenWidth, int screenHeight);

}  // namespace game
