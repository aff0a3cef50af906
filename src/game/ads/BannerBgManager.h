#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"
#include "engine/core/Rect.h"
#include "engine/ui/Texture.h"
#include "game/ads/BannerAdTypes.h"
#include "game/ads/SafeAreaSimulation.h"
#include "services/core/AdTypes.h"

namespace services {
class Banner;
}

namespace game {

class SafeArea;

// Where one backdrop and its label are drawn, in screen pixels.
struct BannerBgPosition {
    float posX = 0, posY = 0;
    float labelX = 0, labelY = 0;
};

// Paints a coloured backdrop with an "AD" label behind each banner the facade shows, so a
// banner that is still loading, or smaller than its slot, leaves no hole in the layout.
// Sizes come from the facade; each backdrop is built once per size and then reused.
class BannerBgManager : public engine::Behaviour {
public:
    static constexpr float kStandardWidthUnits = 320, kStandardHeightUnits = 55;
    static constexpr float kAdaptiveHeightUnits = 35;
    static constexpr float kNativeWidthUnits = 300, kNativeHeightUnits = 255;

    // The device the editor stands in for, one choice per engine.
    static SimDevice& Sim(engine::Engine& engine);

    engine::Ref<SafeArea> ScreenSafeArea;
    engine::Rect SafeAreaRect;

    std::shared_ptr<engine::Texture> bannerTexture, adaptiveTexture, nativeTexture;
    engine::Color BannerColor{0.12f, 0.12f, 0.12f, 1}, bannerBorderColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color adaptiveColor{0.12f, 0.12f, 0.12f, 1}, adaptiveBorderColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color nativeColor{0.12f, 0.12f, 0.12f, 1}, nativeBorderColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color adLabelColor = engine::Color::White();

    bool showBannerBg = false, showAdaptiveBg = false, showNativeBg = false;
    float bannerWidht = 0, bannerHeight = 0;
    float adaptiveBannerWidht = 0, adaptiveBannerHeight = 0;
    float nativeWidht = 0, nativeHeight = 0;
    float defaultBannerWidht = 0, defaultBannerHeight = 0;
    float defaultAdaptiveBannerWidht = 0, defaultAdaptiveBannerHeight = 0;
    float defaultNativeWidht = 0, defaultNativeHeight = 0;
    int borderWidth = 3;
    int label_Widht = 20, label_Height = 20, label_FontSize = 15;
    BannerBgPosition bannerPos, adaptivePos, nativePos;

    NormalisedSafeArea NSA_iPhoneX = SimulatedSafeArea(SimDevice::iPhoneX);
    NormalisedSafeArea NSA_iPhoneXsMax = SimulatedSafeArea(SimDevice::iPhoneXsMax);
    NormalisedSafeArea NSA_Pixel3XL_LSL = SimulatedSafeArea(SimDevice::Pixel3XL_LSL);
    NormalisedSafeArea NSA_Pixel3XL_LSR = SimulatedSafeArea(SimDevice::Pixel3XL_LSR);
    engine::Rect LastSafeArea;
    glm::ivec2 LastScreenSize{0, 0};
    engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::Automatic;
    bool ConformX = true, ConformY = true, Logging = false;

    void SetDefaultBannerSize();
    void SetBannerSize(const services::Banner& view);
    void SetDefaultAdaptiveBannerSize();
    void SetAdaptivBannerSize(const services::Banner& view);
    void SetDefaultNativeSize();
    void SetNativeSize(const services::Banner& view);
    void DestroyBannerBG();
    void DestroyAdaptiveBannerBG();
    void DestroyNativeG();

    // A backdrop of this size: the border colour in the outer `border` pixels, the fill inside.
    static std::shared_ptr<engine::Texture> BuildTexture(int width, int height, int border, engine::Color fill,
                                                         engine::Color borderColor);
    // Where a backdrop of `kind` goes for a banner at `position`, given the safe area.
    BannerBgPosition Place(services::BannerPlace position, const engine::Texture& texture, const engine::Rect& safe,
                           BannerAdTypes kind) const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDrawUi() override;

private:
    // One kind's fields, so every size change and the painting go through one place.
    struct Backdrop {
        float& width;
        float& height;
        float& defaultWidth;
        float& defaultHeight;
        std::shared_ptr<engine::Texture>& texture;
        const engine::Color& fill;
        const engine::Color& border;
        BannerBgPosition& record;
        services::BannerPlace place;  // where the facade puts that kind of banner
    };
    enum class Sizing { Default, FromView, Clear };

    Backdrop Slot(BannerAdTypes kind);
    glm::vec2 DefaultSize(BannerAdTypes kind) const;
    void Resize(BannerAdTypes kind, Sizing sizing, const services::Banner* view = nullptr);
    float Density() const;
    float ScreenWidth() const;
    bool FullWidthBanner() const;
    engine::Rect ReadSafeArea() const;
    void ApplySafeArea(const engine::Rect& area);
    void Paint(BannerAdTypes kind);
};

}  // namespace game
