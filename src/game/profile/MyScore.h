#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the "coins" counter, which has nothing to do with the cash balance.
class MyScore : public engine::Behaviour {
public:
    engine::Ref<engine::Text> coinText;

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    void Show();
};

}  // namespace game
