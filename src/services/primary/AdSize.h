#pragma once

namespace services {

// A banner's size in density units. Full-width sizes take the screen's width when the
// banner is created.
struct AdSize {
    enum class Type { Standard, SmartBanner, MediumRectangle, AnchoredAdaptive };
    static constexpr int kFullWidth = -1;

    Type type = Type::Standard;
    int width = 320;
    int height = 50;

    static constexpr AdSize Banner() { return {Type::Standard, 320, 50}; }
    static constexpr AdSize SmartBanner() { return {Type::SmartBanner, kFullWidth, 50}; }
    static constexpr AdSize MediumRectangle() { return {Type::MediumRectangle, 300, 250}; }

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace services
