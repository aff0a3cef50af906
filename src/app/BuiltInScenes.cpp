#include "app/BuiltInScenes.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/profile/totalcoins.h"

namespace app {

void RegisterBuiltInScenes(engine::Engine& engine) {
    // The start-up scene: for now the cash label with the welcome grant.
    engine.scenes().Register("StartUp", [](engine::Engine& e) {
        engine::GameObject& canvas = e.CreateGameObject("Canvas");
        engine::GameObject& cash = e.CreateGameObject("Cash", &canvas);
        auto& label = cash.AddComponent<engine::Text>();
        auto& coins = cash.AddComponent<game::totalcoins>();
        coins.TotalCurrencytext = label;
        e.log().Debug("start-up scene ready");
    });
}

}  // namespace app
