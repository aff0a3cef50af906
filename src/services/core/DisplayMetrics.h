#pragma once

#include <functional>
#include <utility>

namespace services {

// The screen as the ad networks size banners on it: pixels and dots per inch. One
// density unit is dpi / 160 pixels.
struct DisplayInfo {
    int widthPixels = 0;
    int heightPixels = 0;
    float dpi = 160;

    // A screen that reports no dpi is taken as one pixel per unit.
    float density() const { return dpi > 0 ? dpi / 160.0f : 1.0f; }
    bool landscape() const { return widthPixels > heightPixels; }
    int widthUnits() const;
    int heightUnits() const;
};

class DisplayMetrics {
public:
    virtual ~DisplayMetrics() = default;
    virtual DisplayInfo Current() const = 0;
};

// A screen that does not change: headless runs (from the services settings) and tests.
class FixedDisplayMetrics final : public DisplayMetrics {
public:
    explicit FixedDisplayMetrics(DisplayInfo info) : info_(info) {}
    DisplayInfo Current() const override { return info_; }
    void Set(DisplayInfo info) { info_ = info; }

private:
    DisplayInfo info_;
};

// Adapts the platform's screen.
class FunctionDisplayMetrics final : public DisplayMetrics {
public:
    explicit FunctionDisplayMetrics(std::function<DisplayInfo()> query) : query_(std::move(query)) {}
    DisplayInfo Current() const override { return query_ ? query_() : DisplayInfo{}; }

private:
    std::function<DisplayInfo()> query_;
};

}  // namespace services
