/*
 * Paints ads on a 1280 x 720 canvas, converted to window positions through the Letterbox, and
 * remembers where each one went. Paint refills targets_ from bottom to top and notes whether a
 * full-screen ad is showing; Tap searches that list from the top down and passes the hit to the
 * AdScreen by id. Tap therefore answers for the picture last painted, and before a first Paint it
 * takes no tap. Painting and hit testing share the same rectangles, so a button is always hit
 * where it was drawn.
 */
#include "app/window/AdScreenPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "app/window/FontSet.h"
#include "services/core/AdScreen.h"

namespace desktop {

namespace {

const ImU32 kPanel = IM_COL32(20, 22, 30, 245);
const ImU32 kBanner = IM_COL32(245, 245, 240, 255);
const ImU32 kBannerText = IM_COL32(30, 30, 40, 255);
const ImU32 kButton = IM_COL32(235, 235, 235, 255);
const ImU32 kButtonText = IM_COL32(20, 20, 20, 255);
const ImU32 kTitle = IM_COL32(255, 255, 255, 255);
const ImU32 kAccent = IM_COL32(255, 196, 40, 255);

// Chooses the wording of the countdown and of the button; both rewarded kinds are treated alike.
bool Rewarded(services::AdKind kind) {
    return kind == services::AdKind::Rewarded || kind == services::AdKind::RewardedInterstitial;
}

// Centres one line of text in `area`, both ways. `size` is in canvas units and is scaled first, so
// that the font is picked for the size really shown. Text wider than the area is neither wrapped
// nor cut.
void Label(ImDrawList& list, const FontSet& fonts, const Letterbox& box, const engine::Rect& area, float size,
           const std::string& text, ImU32 color, bool bold) {
    const float pixels = size * box.scale;
    ImFont* font = fonts.For(pixels, bold);
    const ImVec2 extent = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str());
    const glm::vec2 centre = box.ToWindow(area.center());
    list.AddText(font, pixels, {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, color, text.c_str());
}

void Fill(ImDrawList& list, const Letterbox& box, const engine::Rect& r, ImU32 color, float rounding = 0) {
    const glm::vec2 a = box.ToWindow(r.min()), b = box.ToWindow(r.max());
    list.AddRectFilled({a.x, a.y}, {b.x, b.y}, color, rounding * box.scale);
}

}  // namespace

// Sits 24 units in from the top and right edges, so it spans x from 1106 to 1256.
engine::Rect AdScreenPainter::CloseButton() { return {1280 - 24 - 150, 24, 150, 56}; }

engine::Rect AdScreenPainter::BannerRect(const services::AdScreenItem& banner, glm::vec2 screenPixels) {
    using Place = services::BannerPlace;
    // Banners are sized in screen pixels; the canvas is the screen at 1280 x 720.
    const float toCanvas = screenPixels.x > 0 ? 1280.0f / screenPixels.x : 1.0f;
    // On a screen 1920 pixels wide a pixel is 2/3 of a canvas unit, so a 728 x 90 banner becomes
    // about 485 x 60. The upper limits keep the positions below from going negative when a banner
    // is larger than the screen.
    const float w = std::min(banner.widthPixels * toCanvas, 1280.0f), h = std::min(banner.heightPixels * toCanvas, 720.0f);
    const float left = 0, centreX = (1280 - w) * 0.5f, right = 1280 - w;
    const float top = 0, middle = (720 - h) * 0.5f, bottom = 720 - h;
    switch (banner.position) {
        case Place::Top:
            return {centreX, top, w, h};
        case Place::Bottom:
            return {centreX, bottom, w, h};
        case Place::TopLeft:
            return {left, top, w, h};
        case Place::TopRight:
            return {right, top, w, h};
        case Place::BottomLeft:
            return {left, bottom, w, h};
        case Place::BottomRight:
            return {right, bottom, w, h};
        case Place::Centre:
            return {centreX, middle, w, h};
    }
    // Reached only by a value outside the named places, which is treated like Bottom.
    return {centreX, bottom, w, h};
}

void AdScreenPainter::Paint(const services::AdScreen& screen, ImDrawList& list, const Letterbox& box, const FontSet& fonts,
                            glm::vec2 screenPixels) {
    // Starting afresh each time drops the areas of ads that have gone since the last painting.
    targets_.clear();
    fullScreen_ = false;
    for (const services::AdScreenItem& banner : screen.banners()) {
        const engine::Rect r = BannerRect(banner, screenPixels);
        Fill(list, box, r, kBanner);
        // The text takes 40% of the banner's height, within 10 to 28: a height of 60 gives 24.
        Label(list, fonts, box, r, std::clamp(r.height * 0.4f, 10.0f, 28.0f),
              fmt::format("Ad · {} network banner", banner.network), kBannerText, false);
        targets_.push_back({banner.id, r, false});
    }
    const services::AdScreenItem* ad = screen.fullScreen();
    if (!ad) return;
    fullScreen_ = true;
    const engine::Rect whole{0, 0, 1280, 720};
    Fill(list, box, whole, kPanel);
    // The whole canvas is one target, added after the banners so that it covers them and before
    // the close button so that the button wins over it.
    targets_.push_back({ad->id, whole, false});
    Label(list, fonts, box, {0, 220, 1280, 80}, 56, "Advertisement", kTitle, true);
    Label(list, fonts, box, {0, 310, 1280, 40}, 26, fmt::format("{} network · {}", ad->network, services::ToString(ad->format)),
          kTitle, false);
    const double left = screen.SecondsLeft(*ad);
    // Rounding up shows 5 for 4.2 seconds left, and 0 only once the time has run out.
    const std::string countdown = Rewarded(ad->format) ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(left)))
                                                       : fmt::format("Closes in {} s", static_cast<int>(std::ceil(left)));
    Label(list, fonts, box, {0, 380, 1280, 50}, 34, countdown, kAccent, true);
    Label(list, fonts, box, {0, 600, 1280, 40}, 22, "Click the ad to visit the advertiser", kTitle, false);
    const engine::Rect close = CloseButton();
    Fill(list, box, close, kButton, 10);
    // The button is drawn and can be hit during the countdown too; what an early press leads to is
    // left to AdScreen::Close.
    Label(list, fonts, box, close, 26, Rewarded(ad->format) ? "Skip" : "Close", kButtonText, true);
    targets_.push_back({ad->id, close, true});
}

bool AdScreenPainter::Tap(services::AdScreen& screen, glm::vec2 canvasPoint) const {
    // Backwards, because the last painted target lies on top. Only the first hit counts, so a tap
    // on the close button does not also click the ad beneath it.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->area.Contains(canvasPoint)) continue;
        if (it->close) {
            screen.Close(it->id);
        } else {
            screen.Click(it->id);
        }
        return true;
    }
    // A tap that hit no target is still swallowed while a full-screen ad shows; with banners alone
    // it goes on to the game.
    return fullScreen_;
}

}  // namespace desktop
