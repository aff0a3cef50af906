#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A cash label that follows the balance every frame.
class cashupdate : public engine::Behaviour {
public:
    engine::Ref<engine::Text> TotalCurrencytext;

protected:
    void OnFrame() override;
};

}  // namespace game
