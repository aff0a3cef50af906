/*
 * Keeps the pixels row by row in one array that starts out clear.
 */
#include "engine/ui/Texture.h"

#include <algorithm>
#include <cstddef>

namespace engine {

Texture::Texture(int width, int height) {
    // Both sizes stay 0, so Inside refuses every coordinate and the empty array is never indexed.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::Clear());
}

void Texture::SetPixel(int x, int y, Color color) {
    // In a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    if (Inside(x, y)) pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x] = color;
}

Color Texture::GetPixel(int x, int y) const {
    if (!Inside(x, y)) return Color::Clear();
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
}

void Texture::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), color); }

}  // namespace engine
