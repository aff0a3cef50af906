/*
 * Keeps a size, a texture and a position for each of three banner kinds, and draws those whose
 * size is above zero. The size setters funnel into Resize, which drops a texture that no longer
 * fits; the next GUI pass finds it gone, and Paint rebuilds and places the backdrop before drawing
 * it. Slot maps a kind to its own fields, so all kinds share these steps. Separately, OnCreate and
 * OnFrame track the screen's safe area, which the GUI pass falls back on when no SafeArea
 * component is set. Nothing is drawn unless AdsManager exists and has its background switch on.
 */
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

// A type of its own, because the engine's locals are looked up by type; the choice starts as None,
// which means the real safe area.
struct SimulatedDevice {
    SimDevice device = SimDevice::None;
};

constexpr float kStandardLabelDrop = 4;    // the standard label sits this far below its anchor
constexpr float kNativeLabelShiftX = 350;  // the medium rectangle's label is drawn this far left...
constexpr float kNativeLabelShiftY = 4;    // ...and this far up of its anchor

// Rounds to the nearest pixel instead of cutting off: an adaptive height of 35 units at 420 dpi is
// 91.875, which gives 92 rows, not 91.
int Pixels(float size) { return static_cast<int>(std::lround(size)); }

}  // namespace

SimDevice& BannerBgManager::Sim(engine::Engine& engine) { return engine.locals().Get<SimulatedDevice>().device; }

// ---- sizes ----

float BannerBgManager::Density() const { return engine().System<engine::Screen>().dpi() / 160.0f; }

float BannerBgManager::ScreenWidth() const { return static_cast<float>(engine().System<engine::Screen>().width()); }

bool BannerBgManager::FullWidthBanner() const { return AdsManager::Instance && AdsManager::Instance->HasSmartbanner; }

// Returns references into this component, so writing through the result changes the real fields.
// The values must follow the order of Backdrop's members: neighbours share a type, so swapping
// width with height, or fill with border, would still compile. Without a facade, the places used
// equal AdsManager's own defaults.
BannerBgManager::Backdrop BannerBgManager::Slot(BannerAdTypes kind) {
    const AdsManager* facade = AdsManager::Instance.get();
    switch (kind) {
        case BannerAdTypes::ADAPTIVE:
            return {adaptiveBannerWidht,
                    adaptiveBannerHeight,
                    defaultAdaptiveBannerWidht,
                    defaultAdaptiveBannerHeight,
                    adaptiveTexture,
                    adaptiveColor,
                    adaptiveBorderColor,
                    adaptivePos,
                    facade ? facade->adeptiveBanneradPosition : services::BannerPlace::Bottom};
        case BannerAdTypes::NATIVE:
            return {nativeWidht,         nativeHeight,  defaultNativeWidht,
                    defaultNativeHeight, nativeTexture, nativeColor,
                    nativeBorderColor,   nativePos,     facade ? facade->bigBanneradPosition : services::BannerPlace::Centre};
        case BannerAdTypes::BANNER:
            break;
    }
    return {bannerWidht,         bannerHeight,  defaultBannerWidht,
            defaultBannerHeight, bannerTexture, BannerColor,
            bannerBorderColor,   bannerPos,     facade ? facade->smallBanneradPosition : services::BannerPlace::Top};
}

// Turns density-independent units into pixels. At 320 dpi the density is 2, so a standard banner
// is 640 x 110, a medium rectangle 600 x 510, and an adaptive one 70 high at full screen width.
// The facade's full-width switch widens the first two but leaves their heights alone.
glm::vec2 BannerBgManager::DefaultSize(BannerAdTypes kind) const {
    const float density = Density();
    switch (kind) {
        case BannerAdTypes::ADAPTIVE:
            return {ScreenWidth(), kAdaptiveHeightUnits * density};
        case BannerAdTypes::NATIVE:
            return {FullWidthBanner() ? ScreenWidth() : kNativeWidthUnits * density, kNativeHeightUnits * density};
        case BannerAdTypes::BANNER:
            break;
    }
    return {FullWidthBanner() ? ScreenWidth() : kStandardWidthUnits * density, kStandardHeightUnits * density};
}

void BannerBgManager::Resize(BannerAdTypes kind, Sizing sizing, const services::Banner* view) {
    const Backdrop slot = Slot(kind);
    // Zero size is what hides a backdrop: OnDrawUi skips a kind whose width or height is not above
    // 0.
    if (sizing == Sizing::Clear) {
        slot.texture.reset();
        slot.width = slot.height = 0;
        return;
    }
    // The old texture goes at once, even if the view reports an unchanged size. A view without a
    // positive width and height falls through to the default size, so the backdrop still shows;
    // only that path updates the default fields.
    if (sizing == Sizing::FromView) {
        slot.texture.reset();
        const float width = view ? view->widthPixels() : 0;
        const float height = view ? view->heightPixels() : 0;
        if (width > 0 && height > 0) {
            slot.width = width;
            slot.height = height;
            return;
        }
    }
    const glm::vec2 size = DefaultSize(kind);
    slot.defaultWidth = size.x;
    slot.defaultHeight = size.y;
    // A new size makes the old backdrop wrong: drop it so the next GUI pass builds one to fit.
    if (slot.width == size.x && slot.height == size.y) return;
    slot.width = size.x;
    slot.height = size.y;
    slot.texture.reset();
}

void BannerBgManager::SetDefaultBannerSize() { Resize(BannerAdTypes::BANNER, Sizing::Default); }
void BannerBgManager::SetBannerSize(const services::Banner& view) { Resize(BannerAdTypes::BANNER, Sizing::FromView, &view); }
void BannerBgManager::SetDefaultAdaptiveBannerSize() { Resize(BannerAdTypes::ADAPTIVE, Sizing::Default); }
void BannerBgManager::SetAdaptivBannerSize(const services::Banner& view) {
    Resize(BannerAdTypes::ADAPTIVE, Sizing::FromView, &view);
}
void BannerBgManager::SetDefaultNativeSize() { Resize(BannerAdTypes::NATIVE, Sizing::Default); }
void BannerBgManager::SetNativeSize(const services::Banner& view) { Resize(BannerAdTypes::NATIVE, Sizing::FromView, &view); }
void BannerBgManager::DestroyBannerBG() { Resize(BannerAdTypes::BANNER, Sizing::Clear); }
void BannerBgManager::DestroyAdaptiveBannerBG() { Resize(BannerAdTypes::ADAPTIVE, Sizing::Clear); }
void BannerBgManager::DestroyNativeG() { Resize(BannerAdTypes::NATIVE, Sizing::Clear); }

// ---- building and placing ----

std::shared_ptr<engine::Texture> BannerBgManager::BuildTexture(int width, int height, int border, engine::Color fill,
                                                               engine::Color borderColor) {
    auto texture = std::make_shared<engine::Texture>(width, height);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            // With a border of 3 on a 640 x 110 backdrop, the fill covers x 3 to 636 and y 3 to
            // 106. If the border is at least half of either side, no fill is left.
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            texture->SetPixel(x, y, edge ? borderColor : fill);
        }
    }
    return texture;
}

BannerBgPosition BannerBgManager::Place(services::BannerPlace position, const engine::Texture& texture, const engine::Rect& safe,
                                        BannerAdTypes kind) const {
    using services::BannerPlace;
    const float screenWidth = ScreenWidth();
    const float w = kind == BannerAdTypes::ADAPTIVE ? screenWidth : static_cast<float>(texture.width());
    const auto h = static_cast<float>(texture.height());

    // Inside the safe area, so a notch or home bar never covers the backdrop: the safe area
    // is what changes with the orientation.
    float x = safe.x + (safe.width - w) / 2;
    if (position == BannerPlace::TopLeft || position == BannerPlace::BottomLeft) x = safe.x;
    if (position == BannerPlace::TopRight || position == BannerPlace::BottomRight) x = safe.x + safe.width - w;
    // The top places keep this value; y grows downwards. With a safe area starting at 90 and 2200
    // high, a backdrop of 110 goes to 2180 at the bottom and 1135 in the centre.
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
        // Paint adds the same amount back, so the two must change together. On a screen 1000 wide
        // with a safe area from 40, 920 wide, a centred backdrop of 640 has x = 180; the shift of
        // 80 stores 100, and Paint draws at 180 again.
        record.posX -= shift;
        record.labelX -= shift;
    } else if (kind == BannerAdTypes::NATIVE) {
        // Paint subtracts these same offsets, so the label ends up just inside the border; the
        // stored record alone is not the drawn position.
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
    // Must be set before the Paint calls: Place positions new backdrops by it, and the standard
    // banner's shift is worked out from its width.
    SafeAreaRect = ScreenSafeArea ? ScreenSafeArea->GetSafeArea() : LastSafeArea;
    if (showBannerBg) Paint(BannerAdTypes::BANNER);
    if (showAdaptiveBg) Paint(BannerAdTypes::ADAPTIVE);
    if (showNativeBg) Paint(BannerAdTypes::NATIVE);
}

void BannerBgManager::Paint(BannerAdTypes kind) {
    const Backdrop slot = Slot(kind);
    // Runs on the first pass after Resize dropped the texture. The slot's references store both
    // texture and record in the component, so later passes reuse them. The texture comes first
    // because Place reads its size, and a new border width or colour shows only after such a
    // rebuild.
    if (!slot.texture) {
        slot.texture = BuildTexture(Pixels(slot.width), Pixels(slot.height), borderWidth, slot.fill, slot.border);
        slot.record = Place(slot.place, *slot.texture, SafeAreaRect, kind);
        slot.texture->Apply();
    }
    const engine::Texture& texture = *slot.texture;
    const BannerBgPosition& at = slot.record;

    engine::ImmediateGui& gui = engine().System<engine::ImmediateGui>();
    const engine::GuiLabelStyle style{adLabelColor, label_FontSize, true};
    const auto labelW = static_cast<float>(label_Widht);
    const auto labelH = static_cast<float>(label_Height);
    const auto texW = static_cast<float>(texture.width());
    const auto texH = static_cast<float>(texture.height());
    switch (kind) {
        case BannerAdTypes::BANNER: {
            const float shift = ScreenWidth() - SafeAreaRect.width;
            gui.DrawTexture({at.posX + shift, at.posY, texW, texH}, slot.texture);
            gui.Label({at.labelX + shift, at.labelY + kStandardLabelDrop, labelW, labelH}, "AD", style);
            break;
        }
        case BannerAdTypes::ADAPTIVE:
            // Stretched to the current screen width and the slot's height, so a texture built from
            // a narrower view still spans the screen, matching the x of 0 that Place gives it.
            gui.DrawTexture({at.posX, at.posY, ScreenWidth(), slot.height}, slot.texture);
            gui.Label({at.labelX, at.labelY, labelW, labelH}, "AD", style);
            break;
        case BannerAdTypes::NATIVE:
            gui.DrawTexture({at.posX, at.posY, texW, texH}, slot.texture);
            gui.Label({at.labelX - kNativeLabelShiftX, at.labelY - kNativeLabelShiftY, labelW, labelH}, "ADVERTISEMENT", style);
            break;
    }
}

// ---- safe area ----

void BannerBgManager::OnCreate() {
    ConformX = false;
    ConformY = false;
    // Fills in the Last fields at once, so OnFrame has something to compare with and OnDrawUi has
    // an area to fall back on.
    ApplySafeArea(ReadSafeArea());
}

void BannerBgManager::OnFrame() {
    const engine::Screen& screen = engine().System<engine::Screen>();
    const engine::Rect area = ReadSafeArea();
    const glm::ivec2 size{screen.width(), screen.height()};
    // Size and orientation are compared as well, since either can change while the safe area's
    // rectangle stays equal.
    if (area != LastSafeArea || size != LastScreenSize || screen.orientation() != LastOrientation) ApplySafeArea(area);
}

engine::Rect BannerBgManager::ReadSafeArea() const {
    const engine::Screen& screen = engine().System<engine::Screen>();
    // Outside the workbench the simulated device is never consulted. On it, a chosen device's
    // normalised area is scaled to the current screen, and None keeps the screen's own area.
    if (!engine().System<engine::Platform>().onWorkbench()) return screen.safeArea();
    const NormalisedSafeArea* simulated = nullptr;
    switch (Sim(engine())) {
        case SimDevice::iPhoneX:
            simulated = &NSA_iPhoneX;
            break;
        case SimDevice::iPhoneXsMax:
            simulated = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            simulated = &NSA_Pixel3XL_LSL;
            break;
        case SimDevice::Pixel3XL_LSR:
            simulated = &NSA_Pixel3XL_LSR;
            break;
        case SimDevice::None:
            break;
    }
    return simulated ? ScaleSafeArea(*simulated, screen.width(), screen.height()) : screen.safeArea();
}

void BannerBgManager::ApplySafeArea(const engine::Rect& area) {
    const engine::Screen& screen = engine().System<engine::Screen>();
    LastSafeArea = area;
    LastScreenSize = {screen.width(), screen.height()};
    LastOrientation = screen.orientation();
    if (Logging) {
        log().Debug(fmt::format("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}", name(), area.x,
                                area.y, area.width, area.height, screen.width(), screen.height()));
    }
}

}  // namespace game

// Only appearance settings, the SafeArea reference and the logging switch are scene fields; sizes,
// textures and positions are run-time state. The registered methods are those without arguments,
// while the setters that need a live Banner are left out.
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
