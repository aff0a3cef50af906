#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the cash balance, gives the one-time welcome cash and adds cash on request.
class totalcoins : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<totalcoins> Static{};  // the last one started

    engine::Ref<engine::Text> TotalCurrencytext;

    void AddCurrency(int AddingCurrency);
    void UpdateCurrency();

protected:
    void OnBegin() override;
};

}  // namespace game
