/*
 * Draws shapes and text in software into a buffer of three bytes per pixel. Circles become
 * many-sided polygons, lines become thin rectangles and rings become chains of lines, so all
 * shapes end in FillPolygon, which works out how much of each pixel is covered. Glyph bitmaps
 * supply the same kind of coverage for text, and Blend mixes either into the buffer. What is drawn
 * later therefore lies over what was drawn before. The typeface is read when text is first
 * measured or drawn, and WritePng can be called at any point to save the current state.
 */
#include "app/map/MapPicture.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace app {

namespace {
// Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. The clamp
// keeps the result within 0 to 255.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 are raised to 1. The buffer's size is computed from width_ and height_, which
// works because they are declared, and so initialised, before rgb_.
MapPicture::MapPicture(int width, int height, engine::Color background)
    : width_(std::max(1, width)), height_(std::max(1, height)), rgb_(static_cast<std::size_t>(width_ * height_ * 3)) {
    for (std::size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = Channel(background.r);
        rgb_[i + 1] = Channel(background.g);
        rgb_[i + 2] = Channel(background.b);
    }
}

// Pixels outside the picture are dropped here, so callers may pass positions that hang over an
// edge. Coverage and the colour's alpha multiply: opaque white at coverage 0.25 over black gives
// 0.25, stored as 64.
void MapPicture::Blend(int x, int y, engine::Color color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(coverage * color.a, 0.0f, 1.0f);
    std::uint8_t* p = &rgb_[static_cast<std::size_t>((y * width_ + x) * 3)];
    const float source[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) p[c] = Channel(source[c] * a + (p[c] / 255.0f) * (1 - a));
}

// Scanline fill with 4x4 samples per pixel, so edges come out smooth.
void MapPicture::FillPolygon(const std::vector<glm::vec2>& points, engine::Color color) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y, minX = points[0].x, maxX = points[0].x;
    for (const glm::vec2& p : points) {
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y), minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
    // A polygon wholly outside the picture ends up with an empty range after the clipping above.
    // Returning here also keeps the size of `coverage` from being computed from a negative span.
    if (y0 > y1 || x0 > x1) return;
    // Each pixel row is sampled at four heights, y + 0.125, 0.375, 0.625 and 0.875. Across x
    // nothing is sampled: the overlap with each pixel is measured exactly.
    constexpr int kSamples = 4;
    std::vector<float> coverage(static_cast<std::size_t>(x1 - x0 + 1));
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSamples; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSamples;
            crossings.clear();
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2 a = points[j], b = points[i];
                // An edge counts when exactly one of its ends is at or above the sample line. A
                // corner lying right on the line is thus not counted twice by an outline passing
                // through it, and a horizontal edge never gets here, so b.y - a.y is not zero.
                if ((a.y <= sy) != (b.y <= sy)) crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings are taken in pairs, entering and leaving, which is the even-odd
            // rule: an area the outline encloses twice stays unfilled.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                for (int x = x0; x <= x1; ++x) {
                    const float left = std::max(crossings[k], static_cast<float>(x));
                    const float right = std::min(crossings[k + 1], static_cast<float>(x + 1));
                    // A span from 2.5 to 4 adds 0.5 / 4 to pixel 2 and 1 / 4 to pixel 3; if all
                    // four sample rows agree, they end at 0.5 and 1.
                    if (right > left) coverage[static_cast<std::size_t>(x - x0)] += (right - left) / kSamples;
                }
            }
        }
        for (int x = x0; x <= x1; ++x) {
            const float c = coverage[static_cast<std::size_t>(x - x0)];
            if (c > 0) Blend(x, y, color, c);
        }
    }
}

void MapPicture::FillCircle(glm::vec2 centre, float radius, engine::Color color) {
    std::vector<glm::vec2> points;
    // About two corners per pixel of radius, within limits: radius 10 gives 20 corners, radius 2
    // gives 12 and radius 100 gives 96.
    const int segments = std::clamp(static_cast<int>(radius * 2), 12, 96);
    for (int i = 0; i < segments; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    FillPolygon(points, color);
}

// The thickness is centred on the radius, half of it inside and half outside, because each piece
// is drawn by Line.
void MapPicture::Ring(glm::vec2 centre, float radius, float thickness, engine::Color color) {
    const int segments = std::clamp(static_cast<int>(radius * 2), 16, 96);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Line(centre + radius * glm::vec2(std::cos(a0), std::sin(a0)), centre + radius * glm::vec2(std::cos(a1), std::sin(a1)),
             thickness, color);
    }
}

void MapPicture::Line(glm::vec2 from, glm::vec2 to, float thickness, engine::Color color) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    // So short a line has no usable direction, and the division below would blow up, so nothing is
    // drawn.
    if (length < 1e-4f) return;
    // The direction turned by a right angle and scaled to half the thickness. From (0,0) to (10,0)
    // with thickness 2 it is (0,1), which gives a rectangle from y = -1 to y = 1.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (thickness * 0.5f);
    FillPolygon({from + side, to + side, to - side, from - side}, color);
}

std::filesystem::path MapPicture::DefaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

bool MapPicture::LoadFont() {
    // The first attempt settles the matter: a missing or unusable font is not read again for each
    // text. A filled fontInfo_ means that the font is ready.
    if (fontTried_) return !fontInfo_.empty();
    fontTried_ = true;
    std::ifstream in(DefaultFontFile(), std::ios::binary);
    // stb_truetype keeps a pointer into these bytes, so fontData_ must stay in place and unchanged
    // while fontInfo_ is in use.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty()) return false;
    fontInfo_.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(fontInfo_.data());
    if (!stbtt_InitFont(info, fontData_.data(), stbtt_GetFontOffsetForIndex(fontData_.data(), 0))) {
        fontInfo_.clear();
        return false;
    }
    return true;
}

// Adds up the same advances by which Text moves its pen, without kerning, so the width matches
// what Text draws. Without a typeface it is 0.
float MapPicture::TextWidth(std::string_view text, float pixels) {
    if (!LoadFont()) return 0;
    auto* info = reinterpret_cast<stbtt_fontinfo*>(fontInfo_.data());
    const float scale = stbtt_ScaleForPixelHeight(info, pixels);
    float width = 0;
    for (char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<unsigned char>(ch), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
    }
    return width;
}

bool MapPicture::Text(glm::vec2 position, std::string_view text, float pixels, engine::Color color) {
    if (!LoadFont()) return false;
    auto* info = reinterpret_cast<stbtt_fontinfo*>(fontInfo_.data());
    const float scale = stbtt_ScaleForPixelHeight(info, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // stb_truetype places glyphs relative to the baseline, while `position` is the top of the
    // text, so the scaled ascent is added.
    const float baseline = position.y + static_cast<float>(ascent) * scale;
    float x = position.x;
    for (char ch : text) {
        const int codepoint = static_cast<unsigned char>(ch);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(info, scale, scale, codepoint, &w, &h, &xoff, &yoff);
        // The pen `x` keeps its fraction and is rounded only for placing a glyph, so rounding
        // errors do not add up along the text.
        const int left = static_cast<int>(std::lround(x)) + xoff;
        const int top = static_cast<int>(std::lround(baseline)) + yoff;
        for (int gy = 0; gy < h; ++gy) {
            for (int gx = 0; gx < w; ++gx) {
                const unsigned char a = glyph[gy * w + gx];
                if (a) Blend(left + gx, top + gy, color, a / 255.0f);
            }
        }
        // The bitmap belongs to this loop and is released before the next glyph. A space has no
        // pixels, so for it only the advance below matters.
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, codepoint, &advance, &bearing);
        x += static_cast<float>(advance) * scale;
    }
    return true;
}

std::string MapPicture::WritePng(const std::filesystem::path& file) const {
    if (!stbi_write_png(file.c_str(), width_, height_, 3, rgb_.data(), width_ * 3)) return "cannot write " + file.string();
    return {};
}

}  // namespace app
