#include "game/enemies/LazerHandler.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void LazerHandler::OnActivate() { StartRoutine(LazerEnableDisable()); }

engine::Routine LazerHandler::LazerEnableDisable() {
    for (;;) {
        SwitchHalves(true);
        co_await engine::WaitRealSeconds(random().Range(2.0f, 4.0f));
        SwitchHalves(false);
        co_await engine::WaitRealSeconds(random().Range(2.0f, 4.0f));
    }
}

// Pairs go by the even list; an odd group without an even partner is left alone.
void LazerHandler::SwitchHalves(bool evenOn) {
    evenOn_ = evenOn;
    for (std::size_t i = 0; i < EvenLazerGroups.size(); ++i) {
        if (EvenLazerGroups[i]) EvenLazerGroups[i]->Activate(evenOn);
        if (i < OddLazerGroups.size() && OddLazerGroups[i]) OddLazerGroups[i]->Activate(!evenOn);
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::LazerHandler, "LazerHandler") {
    SC_FIELD(EvenLazerGroups);
    SC_FIELD(OddLazerGroups);
}
