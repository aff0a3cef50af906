#include "game/ads/SafeAreaSimulation.h"

namespace game {

namespace {

// Insets in device pixels over the device's full extent (portrait width x height).
NormalisedSafeArea FromInsets(float width, float height, float top, float bottom, float landscapeLeft, float landscapeRight,
                              float landscapeBottom) {
    NormalisedSafeArea area;
    area.portrait = {0, top / height, 1, (height - top - bottom) / height};
    area.landscape = {landscapeLeft / height, 0, (height - landscapeLeft - landscapeRight) / height,
                      (width - landscapeBottom) / width};
    return area;
}

}  // namespace

NormalisedSafeArea SimulatedSafeArea(SimDevice device) {
    switch (device) {
        // Notch and home bar: 44 and 34 points upright, 44 on both sides and 21 below on its side.
        case SimDevice::iPhoneX:
            return FromInsets(1125, 2436, 132, 102, 132, 132, 63);
        case SimDevice::iPhoneXsMax:
            return FromInsets(1242, 2688, 132, 102, 132, 132, 63);
        // A notch only, on the left or on the right when turned.
        case SimDevice::Pixel3XL_LSL:
            return FromInsets(1440, 2960, 171, 0, 171, 0, 0);
        case SimDevice::Pixel3XL_LSR:
            return FromInsets(1440, 2960, 171, 0, 0, 171, 0);
        case SimDevice::None:
            break;
    }
    return {};
}

engine::Rect ScaleSafeArea(const NormalisedSafeArea& area, int screenWidth, int screenHeight) {
    const engine::Rect& n = screenWidth > screenHeight ? area.landscape : area.portrait;
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    return {n.x * w, n.y * h, n.width * w, n.height * h};
}

}  // namespace game
