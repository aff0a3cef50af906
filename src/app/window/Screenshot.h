#pragma once

#include <filesystem>
#include <string>

namespace desktop {

// Writes the frame drawn so far (the back buffer, before it is shown) as a PNG of
// `width` x `height` pixels from the bottom-left corner. Empty on success, else why not.
std::string WriteBackBufferPng(const std::filesystem::path& file, int width, int height);

}  // namespace desktop
