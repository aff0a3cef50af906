// Feeds any bytes to the daily reward as the stored "sysString" claim time: reading the
// schedule must never crash, and a claim time that decodes must encode back to the
// same instant.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/settings/MemorySettingsStore.h"
#include "engine/util/Clock.h"
#include "game/menu/DailyRewardSchedule.h"
#include "game/profile/PlayerProfile.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzing::AsText(data, size));
    if (const auto instant = game::claim_time::Decode(text)) {
        const auto again = game::claim_time::Decode(game::claim_time::Encode(*instant));
        if (!again || *again != *instant) std::abort();
    }
    engine::MemorySettingsStore store;
    game::PlayerProfile profile(store);
    profile.SetsysString(text);
    // Clocks before, at and long after the years the game is played in.
    for (const auto now :
         {engine::Clock::TimePoint{}, engine::Clock::TimePoint{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1}},
          engine::Clock::TimePoint{std::chrono::sys_days{std::chrono::year{2200} / 12 / 31}}}) {
        const engine::ManualClock clock(now, std::chrono::hours(14));
        const auto reading = game::DailyRewardSchedule::Read(profile, clock);
        if (reading.problem && reading.problem->empty()) std::abort();
    }
    return 0;
}
