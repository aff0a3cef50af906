#include "game/profile/totalcoins.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "engine/time/Time.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void totalcoins::OnBegin() {
    PlayerProfile profile(settings());
    if (profile.firsttime() == 0) {
        AddCurrency(50);  // welcome cash, once per installation
        profile.Setfirsttime(1);
    }
    UpdateCurrency();
    Static = this;
    time().SetScale(1);
}

void totalcoins::AddCurrency(int AddingCurrency) {
    PlayerProfile(settings()).AddCash(AddingCurrency);
    UpdateCurrency();
}

void totalcoins::UpdateCurrency() {
    if (TotalCurrencytext) TotalCurrencytext->text = std::to_string(PlayerProfile(settings()).TotalCash());
}

SC_REGISTER_COMPONENT(totalcoins, "totalcoins") {
    SC_FIELD(TotalCurrencytext);
    SC_METHOD(AddCurrency);
    SC_METHOD(UpdateCurrency);
}

}  // namespace game
