#include "game/ads/BannerBgManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/ImmediateGui.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SafeArea.h"
#include "services/primary/Banner.h"

namespace game {

namespace {

constexpr float kStandardLabelDrop = 4;     // the standard label sits this far below its anchor
constexpr float kNativeLabelShiftX = 350;   // the medium rectangle's label is drawn this far left...
constexpr float kNativeLabelShiftY = 4;     // ...and this far up of its anchor

int Pixels(float size) { return static_cast<int>(std::lround(size)); }

// A new size makes the old backdrop wrong: drop it so the next GUI pass builds one to fit.
void Resize(float& width, float& height, float newWidth, float newHeight, std::shared_ptr<engine::Texture>& texture) {
    if (width == newWidth && height == newHeight) return;
    width = newWidth;
    height = newHeight;
    texture.reset();
}

}  // namespace

// ---- sizes ----

float BannerBgManager::Density() const { return engine().System<engine::Screen>().dpi() / 160.0f; }

float BannerBgManager::ScreenWidth() const { return static_cast<float>(engine().System<engine::Screen>().width()); }

bool BannerBgManager::FullWidthBanner() const { return AdsManager::Instance && AdsManager::Instance->HasSmartbanner; }

void BannerBgManager::SetDefaultBannerSize() {
    defaultBannerWidht = FullWidthBanner() ? ScreenWidth() : kStandardWidthUnits * Density();
    defaultBannerHeight = kStandardHeightUnits * Density();
    Resize(bannerWidht, bannerHeight, defaultBannerWidht, defaultBannerHeight, bannerTexture);
}

void BannerBgManager::SetBannerSize(const services::Banner& view) {
    bannerTexture.reset();
    const float width = view.widthPixels();
    const float height = view.heightPixels();
    if (!(width > 0) || !(height > 0)) return SetDefaultBannerSize();
    bannerWidht = width;
    bannerHeight = height;
}

void BannerBgManager::SetDefaultAdaptiveBannerSize() {
    defaultAdaptiveBannerWidht = ScreenWidth();
    defaultAdaptiveBannerHeight = kAdaptiveHeightUnits * Density();
    Resize(adaptiveBannerWidht, adaptiveBannerHeight, defaultAdaptiveBannerWidht, defaultAdaptiveBannerHeight,
           adaptiveTexture);
}

void BannerBgManager::SetAdaptivBannerSize(const services::Banner& view) {
    adaptiveTexture.reset();
    const float width = view.widthPixels();
    const float height = view.heightPixels();
    if (!(width > 0) || !(height > 0)) return SetDefaultAdaptiveBannerSize();
    adaptiveBannerWidht = width;
    adaptiveBannerHeight = height;
}

void BannerBgManager::SetDefaultNativeSize() {
    defaultNativeWidht = FullWidthBanner() ? ScreenWidth() : kNativeWidthUnits * Density();
    defaultNativeHeight = kNativeHeightUnits * Density();
    Resize(nativeWidht, nativeHeight, defaultNativeWidht, defaultNativeHeight, nativeTexture);
}

void BannerBgManager::SetNativeSize(const services::Banner& view) {
    nativeTexture.reset();
    const float width = view.widthPixels();
    const float height = view.heightPixels();
    if (!(width > 0) || !(height > 0)) return SetDefaultNativeSize();
    nativeWidht = width;
    nativeHeight = height;
}

void BannerBgManager::DestroyBannerBG() {
    bannerTexture.reset();
    bannerWidht = bannerHeight = 0;
}

void BannerBgManager::DestroyAdaptiveBannerBG() {
    adaptiveTexture.reset();
    adaptiveBannerWidht = adaptiveBannerHeight = 0;
}

void BannerBgManager::DestroyNativeG() {
    nativeTexture.reset();
    nativeWidht = nativeHeight = 0;
}

// ---- building and placing ----

std::shared_ptr<engine::Texture> BannerBgManager::BuildTexture(int width, int height, int border, engine::Color fill,
                                                                 engine::Color borderColor) {
    auto texture = std::make_shared<engine::Texture>(width, height);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            texture->SetPixel(x, y, edge ? borderColor : fill);
        }
    }
    return texture;
}

BannerBgPosition BannerBgManager::Place(services::BannerPlace position, const engine::Texture& texture,
                                        const engine::Rect& safe, BannerAdTypes kind) const {
    using services::BannerPlace;
    const float screenWidth = ScreenWidth();
    const float w = kind == BannerAdTypes::ADAPTIVE ? screenWidth : static_cast<float>(texture.width());
    const auto h = static_cast<float>(texture.height());

    // Inside the safe area, so a notch or home bar never covers the backdrop: the safe area
    // is what changes with the orientation.
    float x = safe.x + (safe.width - w) / 2;
    if (position == BannerPlace::TopLeft || position == BannerPlace::BottomLeft) x = safe.x;
    if (position == BannerPlace::TopRight || position == BannerPlace::BottomRight) x = safe.x + safe.width - w;
    float y = safe.y;
    if (position == BannerPlace::Bottom || position == BannerPlace::BottomLeft || position == BannerPlace::BottomRight) {
        y = safe.y + safe.height - h;
    } else if (position == BannerPlace::Centre) {
        y = safe.y + (safe.height - h) / 2;
    }
    if (kind == BannerAdTypes::ADAPTIVE) x = 0;  // it spans the screen

    // Labels sit in the backdrop's top-left corner, inside the border.
    BannerBgPosition record{x, y, x + static_cast<float>(borderWidth), y + static_cast<float>(borderWidth)};
    if (kind == BannerAdTypes::BANNER) {
        // The standard backdrop is drawn shifted by what the safe area leaves out across.
        const float shift = screenWidth - safe.width;
        record.posX -= shift;
        record.labelX -= shift;
    } else if (kind == BannerAdTypes::NATIVE) {
        record.labelX += kNativeLabelShiftX;
        record.labelY += kNativeLabelShiftY;
    }
    return record;
}

// ---- painting ----

void BannerBgManager::OnDrawUi() {
    if (!AdsManager::Instance || !AdsManager::Instance->showBannerBackground) return;
    showBannerBg = bannerWidht > 0 && bannerHeight > 0;
    showAdaptiveBg = adaptiveBannerWidht > 0 && adaptiveBannerHeight > 0;
    showNativeBg = nativeWidht > 0 && nativeHeight > 0;
    SafeAreaRect = ScreenSafeArea ? ScreenSafeArea->GetSafeArea() : LastSafeArea;
    if (showBannerBg) Paint(BannerAdTypes::BANNER);
    if (showAdaptiveBg) Paint(BannerAdTypes::ADAPTIVE);
    if (showNativeBg) Paint(BannerAdTypes::NATIVE);
}

void BannerBgManager::Paint(BannerAdTypes kind) {
    const AdsManager& facade = *AdsManager::Instance;
    std::shared_ptr<engine::Texture>* texture = &bannerTexture;
    BannerBgPosition* record = &bannerPos;
    float width = bannerWidht, height = bannerHeight;
    engine::Color fill = BannerColor, border = bannerBorderColor;
    services::BannerPlace position = facade.smallBanneradPosition;
    if (kind == BannerAdTypes::ADAPTIVE) {
        texture = &adaptiveTexture;
        record = &adaptivePos;
        width = adaptiveBannerWidht;
        height = adaptiveBannerHeight;
        fill = adaptiveColor;
        border = adaptiveBorderColor;
        position = facade.adeptiveBanneradPosition;
    } else if (kind == BannerAdTypes::NATIVE) {
        texture = &nativeTexture;
        record = &nativePos;
        width = nativeWidht;
        height = nativeHeight;
        fill = nativeColor;
        border = nativeBorderColor;
        position = facade.bigBanneradPosition;
    }
    if (!*texture) {
        *texture = BuildTexture(Pixels(width), Pixels(height), borderWidth, fill, border);
        *record = Place(position, **texture, SafeAreaRect, kind);
        (*texture)->Apply();
    }

    engine::ImmediateGui& gui = engine().System<engine::ImmediateGui>();
    const engine::GuiLabelStyle style{adLabelColor, label_FontSize, true};
    const auto labelW = static_cast<float>(label_Widht);
    const auto labelH = static_cast<float>(label_Height);
    const auto texW = static_cast<float>((*texture)->width());
    const auto texH = static_cast<float>((*texture)->height());
    switch (kind) {
        case BannerAdTypes::BANNER: {
            const float shift = ScreenWidth() - SafeAreaRect.width;
            gui.DrawTexture({record->posX + shift, record->posY, texW, texH}, *texture);
            gui.Label({record->labelX + shift, record->labelY + kStandardLabelDrop, labelW, labelH}, "AD", style);
            break;
        }
        case BannerAdTypes::ADAPTIVE:
            gui.DrawTexture({record->posX, record->posY, ScreenWidth(), adaptiveBannerHeight}, *texture);
            gui.Label({record->labelX, record->labelY, labelW, labelH}, "AD", style);
            break;
        case BannerAdTypes::NATIVE:
            gui.DrawTexture({record->posX, record->posY, texW, texH}, *texture);
            gui.Label({record->labelX - kNativeLabelShiftX, record->labelY - kNativeLabelShiftY, labelW, labelH},
                      "ADVERTISEMENT", style);
            break;
    }
}

// ---- safe area ----

void BannerBgManager::OnCreate() {
    ConformX = false;
    ConformY = false;
    ApplySafeArea(ReadSafeArea());
}

void BannerBgManager::OnFrame() {
    const engine::Screen& screen = engine().System<engine::Screen>();
    const engine::Rect area = ReadSafeArea();
    const glm::ivec2 size{screen.width(), screen.height()};
    if (area != LastSafeArea || size != LastScreenSize || screen.orientation() != LastOrientation) ApplySafeArea(area);
}

engine::Rect BannerBgManager::ReadSafeArea() const {
    const engine::Screen& screen = engine().System<engine::Screen>();
    if (!engine().System<engine::Platform>().onWorkbench()) return screen.safeArea();
    const NormalisedSafeArea* simulated = nullptr;
    switch (Sim) {
        case SimDevice::iPhoneX: simulated = &NSA_iPhoneX; break;
        case SimDevice::iPhoneXsMax: simulated = &NSA_iPhoneXsMax; break;
        case SimDevice::Pixel3XL_LSL: simulated = &NSA_Pixel3XL_LSL; break;
        case SimDevice::Pixel3XL_LSR: simulated = &NSA_Pixel3XL_LSR; break;
        case SimDevice::None: break;
    }
    return simulated ? ScaleSafeArea(*simulated, screen.width(), screen.height()) : screen.safeArea();
}

void BannerBgManager::ApplySafeArea(const engine::Rect& area) {
    const engine::Screen& screen = engine().System<engine::Screen>();
    LastSafeArea = area;
    LastScreenSize = {screen.width(), screen.height()};
    LastOrientation = screen.orientation();
    if (Logging) {
        log().Debug(fmt::format("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                                name(), area.x, area.y, area.width, area.height, screen.width(), screen.height()));
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::BannerBgManager, "BannerBgManager") {
    SC_FIELD(ScreenSafeArea);
    SC_FIELD(BannerColor);
    SC_FIELD(bannerBorderColor);
    SC_FIELD(adaptiveColor);
    SC_FIELD(adaptiveBorderColor);
    SC_FIELD(nativeColor);
    SC_FIELD(nativeBorderColor);
    SC_FIELD(adLabelColor);
    SC_FIELD(borderWidth);
    SC_FIELD(label_Widht);
    SC_FIELD(label_Height);
    SC_FIELD(label_FontSize);
    SC_FIELD(Logging);
    SC_METHOD(SetDefaultBannerSize);
    SC_METHOD(SetDefaultAdaptiveBannerSize);
    SC_METHOD(SetDefaultNativeSize);
    SC_METHOD(DestroyBannerBG);
    SC_METHOD(DestroyAdaptiveBannerBG);
    SC_METHOD(DestroyNativeG);
}
