#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A picture made in code, pixel by pixel: backdrops and swatches that no asset holds.
// Pixels are addressed from the top-left corner, as screen and UI coordinates are.
// `version` goes up on every Apply, so a renderer knows when to upload it again.
class Texture {
public:
    // A size that is not positive makes an empty texture.
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    // Outside the texture: SetPixel does nothing, GetPixel answers clear.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    // Fills the whole texture with one colour.
    void Fill(Color color);
    // Marks the pixels as final for drawing.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    const std::vector<Color>& pixels() const { return pixels_; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
