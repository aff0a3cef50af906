/*
 * Copies the stored counter into a label at the start and again on each frame, so changes made
 * elsewhere appear without a notification.
 */
#include "game/profile/MyScore.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void MyScore::OnBegin() {
    Show();
    log().Debug("coins: " + std::to_string(PlayerProfile(settings()).Coins()));
}

void MyScore::OnFrame() { Show(); }

void MyScore::Show() {
    if (coinText) coinText->text = std::to_string(PlayerProfile(settings()).Coins());
}

SC_REGISTER_COMPONENT(MyScore, "MyScore") { SC_FIELD(coinText); }

}  // namespace game
