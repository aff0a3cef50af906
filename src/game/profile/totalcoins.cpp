#include "game/profile/totalcoins.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "engine/time/Time.h"
#include "game/profile/CashEvents.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void totalcoins::OnBegin() {
    // Welcome cash, once per installation: the cash and its "given" mark land together, so
    // a run killed in between can never pay it twice.
    PlayerProfile welcome = PlayerProfile::Together(settings());
    if (welcome.firsttime() == 0) {
        welcome.AddCash(50);
        welcome.Setfirsttime(1);
        welcome.Commit();
        RecordCredit(engine(), 50, "welcome");
    }
    UpdateCurrency();
    Static = this;
    time().SetScale(1);
}

void totalcoins::AddCurrency(int AddingCurrency) {
    PlayerProfile profile(settings());
    const std::int32_t before = profile.TotalCash();
    profile.AddCash(AddingCurrency);
    RecordCredit(engine(), std::int64_t{profile.TotalCash()} - before, "added");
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
