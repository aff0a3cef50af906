#pragma once

namespace services {

// A banner's size in density units. Full-width sizes take the screen's width when the
// banner is created.
struct BannerSize {
    enum class Type { Standard, FullWidth, Rectangle, Adaptive };
    static constexpr int kFullWidth = -1;

    Type type = Type::Standard;
    int width = 320;
    int height = 50;

    static constexpr BannerSize Standard() { return {Type::Standard, 320, 50}; }
    static constexpr BannerSize FullWidth() { return {Type::FullWidth, kFullWidth, 50}; }
    static constexpr BannerSize Rectangle() { return {Type::Rectangle, 300, 250}; }

    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

}  // namespace services
