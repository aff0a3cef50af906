// Feeds any bytes to the local remote configuration as the "server" file
// (content/remote_config.json): a fetch must end as done or failed with a reason, and
// whatever it activated must read as every kind of value.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadQueue.h"
#include "services/core/AdScreen.h"
#include "services/core/DisplayMetrics.h"
#include "services/core/LocalServiceContext.h"
#include "services/core/ManualServiceScheduler.h"
#include "services/core/Reachability.h"
#include "services/remote/LocalRemoteConfig.h"
#include "support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;

// The keys the game asks for, and a few shapes a server might send.
const char* const kKeys[] = {
    "MainMenuBannerAd", "AdsIntervalTime", "ShowAppOpen", "RewardedInterstitial", "", "x", "count", "name", "switch_on"};

void ReadEverything(const services::RemoteConfig& config) {
    for (const char* key : kKeys) {
        const services::RemoteValue value = config.GetValue(key);
        (void)value.AsBool();
        (void)value.AsInt();
        (void)value.AsNumber();
        (void)value.AsText();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto server = fuzzing::ScratchFolder::Get().Write("remote_config.json", fuzzing::AsText(data, size));
    engine::MainThreadQueue queue;
    auto scheduler = std::make_shared<services::ManualServiceScheduler>(queue);
    engine::ManualClock clock{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1}};
    engine::Log log;
    log.SetKeepLines(false);
    const services::LocalServiceContext context{
        queue,
        scheduler,
        std::make_shared<services::FixedReachability>(true),
        std::make_shared<services::FixedDisplayMetrics>(services::DisplayInfo{1280, 720, 320}),
        std::make_shared<services::AdScreen>([s = scheduler.get()] { return s->now(); }),
        clock,
        log};
    services::RemoteConfigSettings settings;
    settings.throttleMaxFetches = 0;
    services::LocalRemoteConfig config(context, settings, server, 7);
    config.SetDefaults({{"MainMenuBannerAd", true}, {"AdsIntervalTime", std::int64_t{30}}, {"name", std::string("local")}});

    std::optional<services::FetchOutcome> outcome;
    config.Fetch(0s, [&](const services::FetchOutcome& o) { outcome = o; });
    scheduler->Advance(settings.latencySeconds + 1);
    for (int i = 0; i < 100 && queue.pending() > 0; ++i) {
        queue.Drain();
        scheduler->Advance(0);
    }
    if (!outcome) std::abort();  // a fetch that never ends would hang the menu's wait
    if (outcome->status == services::FetchOutcome::Status::Failed && outcome->error.empty()) std::abort();
    std::optional<bool> activated;
    config.ActivateFetched([&](bool a) { activated = a; });
    for (int i = 0; i < 100 && queue.pending() > 0; ++i) queue.Drain();
    ReadEverything(config);
    return 0;
}
