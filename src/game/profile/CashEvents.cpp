/*
 * Writes cash movements to the engine's journal as named entries; the balance is not touched here,
 * so recording and changing the cash are separate steps.
 */
#include "game/profile/CashEvents.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"

namespace game {

void RecordCredit(engine::Engine& engine, std::int64_t amount, std::string_view reason) {
    engine.System<engine::Journal>().Record("cash credit", {{"amount", amount}, {"reason", std::string(reason)}});
}

void RecordPurchase(engine::Engine& engine, std::int64_t price, std::string_view item) {
    engine.System<engine::Journal>().Record("purchase", {{"price", price}, {"item", std::string(item)}});
}

}  // namespace game
