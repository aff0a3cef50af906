/*
 * Answers with the screen's own safe area, or with a simulated device's when on the workbench and
 * one is chosen.
 */
#include "game/ads/SafeArea.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/ads/BannerBgManager.h"

namespace game {

engine::Rect SafeArea::GetSafeArea() const {
    const engine::Screen& screen = engine().System<engine::Screen>();
    if (engine().System<engine::Platform>().onWorkbench() && BannerBgManager::Sim != SimDevice::None) {
        // For example, iPhoneX on an upright 1125x2436 screen gives x 0, y 132, width 1125, height
        // 2202.
        return ScaleSafeArea(SimulatedSafeArea(BannerBgManager::Sim), screen.width(), screen.height());
    }
    return screen.safeArea();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SafeArea, "SafeArea") {}
