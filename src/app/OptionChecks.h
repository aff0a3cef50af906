#pragma once

#include <functional>
#include <string>

namespace app {

// The checks of the command line's values, each as CLI11 calls it: the text given, an empty
// answer when it will do, else what is wrong with it.

// A week of game time is far beyond any run; beyond it a frame count would overflow.
inline constexpr double kMaxSeconds = 7 * 24 * 3600.0;
// Slower than a hundredth of real time a run never ends; faster than ten thousand times it
// is as fast as the machine goes anyway.
inline constexpr double kSlowestSpeed = 0.01, kFastestSpeed = 10000;

// Seconds of play: more than 0, at most kMaxSeconds.
std::string CheckSeconds(const std::string& text);
// A number from `min` to `max` in `unit`; NaN and the infinities too are refused (a plain
// range lets NaN by, as it compares false with both ends).
std::function<std::string(const std::string&)> NumberFrom(double min, double max, std::string unit);
// Digits only: a sign or an exponent would wrap or round the seed silently.
std::string CheckSeed(const std::string& text);
// A factor of real time, or "max".
std::string CheckSpeed(const std::string& text);
// An empty folder or file name would quietly fall back to the real profile or content.
std::string CheckNotEmpty(const std::string& text);

}  // namespace app
