/*
 * Writes cash changes to the engine's journal, a credit with its reason or a purchase with its
 * item; the balance is neither read nor changed here, so callers must update the profile
 * themselves.
 */
#include "game/profile/CashEvents.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "game/JournalKinds.h"

namespace game {

void RecordCredit(engine::Engine& engine, std::int64_t amount, std::string_view reason) {
    engine.System<engine::Journal>().Record(journal::kCashCredit,
                                            [&](engine::JournalEntry& e) { e.Add("amount", amount).Add("reason", reason); });
}

void RecordPurchase(engine::Engine& engine, std::int64_t price, std::string_view item) {
    engine.System<engine::Journal>().Record(journal::kPurchase,
                                            [&](engine::JournalEntry& e) { e.Add("price", price).Add("item", item); });
}

}  // namespace game
