#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace app {

// A picture drawn in pixels (origin top-left): filled polygons and circles, lines, and
// text in a real typeface (DejaVu Sans through stb_truetype), written out as a PNG.
class MapPicture {
public:
    MapPicture(int width, int height, engine::Color background);

    int width() const { return width_; }
    int height() const { return height_; }

    void FillPolygon(const std::vector<glm::vec2>& points, engine::Color color);
    void FillCircle(glm::vec2 centre, float radius, engine::Color color);
    void Ring(glm::vec2 centre, float radius, float thickness, engine::Color color);
    void Line(glm::vec2 from, glm::vec2 to, float thickness, engine::Color color);
    // `position` is the top-left of the text's box; false when no typeface could be read.
    bool Text(glm::vec2 position, std::string_view text, float pixels, engine::Color color);
    float TextWidth(std::string_view text, float pixels);

    // Empty on success, else why the file could not be written.
    std::string WritePng(const std::filesystem::path& file) const;

    // The typeface file; a missing one leaves pictures without text, said once by Text().
    static std::filesystem::path DefaultFontFile();

private:
    void Blend(int x, int y, engine::Color color, float coverage);
    bool LoadFont();

    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
    std::vector<unsigned char> fontData_;
    std::vector<unsigned char> fontInfo_;  // an stbtt_fontinfo, kept opaque here
    bool fontTried_ = false;
};

}  // namespace app
