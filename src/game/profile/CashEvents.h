#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Every change of the cash says what it was for, in the journal: a credit ("level",
// "welcome", "daily reward", "rewarded 2x", ...) or a purchase (a gun, a character). The
// run's checks hold the cash to the sum of these.
void RecordCredit(engine::Engine& engine, std::int64_t amount, std::string_view reason);
void RecordPurchase(engine::Engine& engine, std::int64_t price, std::string_view item);

}  // namespace game
