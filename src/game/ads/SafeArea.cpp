/*
 * Answers with the screen's own safe area, or in the editor with a chosen device's area scaled to
 * the current screen.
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
    const SimDevice simulated = BannerBgManager::Sim(engine());
    // With iPhoneX on a 1125 x 2436 screen the result is y 132 and height 2202.
    if (engine().System<engine::Platform>().onWorkbench() && simulated != SimDevice::None) {
        return ScaleSafeArea(SimulatedSafeArea(simulated), screen.width(), screen.height());
    }
    return screen.safeArea();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SafeArea, "SafeArea") {}
