/*
 * Builds and owns the ad networks, remote config and analytics, and replaces the whole set on each
 * Install. The back-ends share one context with the queue, scheduler, reachability, display and ad
 * screen, so those are made first. The constructor installs a default setup, which gives the
 * accessors something to return from the start. With frame timing, OnEndOfFrame drives the
 * scheduler; otherwise a worker scheduler is used.
 */
#include "services/Services.h"

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiInput.h"
#include "services/analytics/JsonlAnalytics.h"
#include "engine/core/Journal.h"
#include "services/core/LocalServiceContext.h"
#include "services/core/ManualServiceScheduler.h"
#include "services/core/WorkerServiceScheduler.h"
#include "services/primary/local/LocalPrimaryAdNetwork.h"
#include "services/remote/LocalRemoteConfig.h"
#include "services/second/local/LocalSecondAdNetwork.h"

namespace services {

namespace {

// Each back-end draws from its own stream, so one network's luck never shifts another's.
std::uint64_t SubSeed(std::uint64_t seed, std::uint64_t stream) {
    // Unsigned overflow wraps, so the same seed and stream give the same result on every run. The
    // shifts and multiplications spread the bits, so the neighbouring streams 1 and 2 do not end
    // up with neighbouring seeds.
    std::uint64_t z = seed + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::shared_ptr<Reachability> ChooseReachability(InternetSetting setting, std::shared_ptr<Reachability> platform,
                                                 engine::Engine& engine) {
    // A fixed setting wins over a reachability passed in by the platform; only the Platform
    // setting uses that one, or asks the engine's platform when none was passed.
    switch (setting) {
        case InternetSetting::Reachable:
            return std::make_shared<FixedReachability>(true);
        case InternetSetting::Unreachable:
            return std::make_shared<FixedReachability>(false);
        case InternetSetting::Platform:
            break;
    }
    if (platform) return platform;
    // Asked on the main thread only, when a request starts.
    return std::make_shared<FunctionReachability>([app = &engine.System<engine::Platform>()] { return app->online(); });
}

std::shared_ptr<DisplayMetrics> ChooseDisplay(std::shared_ptr<DisplayMetrics> platform, engine::Engine& engine) {
    if (platform) return platform;
    // The screen is read when the function runs, so its size is not frozen at install time.
    return std::make_shared<FunctionDisplayMetrics>([screen = &engine.System<engine::Screen>()] {
        return DisplayInfo{screen->width(), screen->height(), screen->dpi()};
    });
}

}  // namespace

ServicesSetup ServicesSetup::FromContent(const std::filesystem::path& contentDir) {
    ServicesSetup setup;
    setup.config = ServicesConfig::Load(contentDir / Services::kConfigFileName);
    // Kept because Install looks for the server file in the same directory.
    setup.contentDir = contentDir;
    return setup;
}

// The screen's clock reads scheduler_ at each call, so it follows the scheduler of a later Install
// and gives 0 before the first one exists.
Services::Services(engine::Engine& engine)
    : engine_(engine), screen_(std::make_shared<AdScreen>([this] { return scheduler_ ? scheduler_->now() : 0.0; })) {
    screen_->WatchFullScreen([this](bool showing) { CoverGame(showing); });
    Install({});
}

Services::~Services() {
    // Ad handles the game still holds may leave the screen later: nobody to tell then.
    screen_->WatchFullScreen({});
    Shutdown();
}

// A full-screen ad is drawn over everything: the game under it must not take the taps
// meant for the ad, nor play its sound over the ad's.
void Services::CoverGame(bool covered) {
    engine_.System<engine::UiInput>().SetCovered(covered);
    engine_.System<engine::Audio>().SetMuted(covered);
}

// Stops the scheduler but leaves the back-ends in place until Install replaces them or the object
// dies. The first Install comes here with no scheduler yet.
void Services::Shutdown() {
    // No answer may reach the frame queue once the back-ends are gone.
    if (scheduler_) scheduler_->Stop();
}

void Services::Install(ServicesSetup setup) {
    // The old scheduler has to stop before its back-ends are replaced below.
    Shutdown();
    screen_->Clear();
    config_ = std::move(setup.config);

    engine::MainThreadQueue& queue = engine_.mainThread();
    if (config_.timing == ServiceTiming::Frame) {
        auto manual = std::make_shared<ManualServiceScheduler>(queue);
        // Taken before the move, which empties manual. The pointer does not own the scheduler;
        // scheduler_ keeps it alive.
        frameScheduler_ = manual.get();
        scheduler_ = std::move(manual);
    } else {
        // Left set, it would have OnEndOfFrame advance a scheduler that scheduler_ no longer
        // holds.
        frameScheduler_ = nullptr;
        scheduler_ = std::make_shared<WorkerServiceScheduler>(queue);
    }
    reachability_ = ChooseReachability(config_.internet, std::move(setup.platformReachability), engine_);
    const std::shared_ptr<DisplayMetrics> display = ChooseDisplay(std::move(setup.platformDisplay), engine_);

    LocalServiceContext context{queue,   scheduler_,      reachability_, display,
                                screen_, engine_.clock(), engine_.log(), &engine_.System<engine::Journal>()};
    // The stream numbers 1, 2 and 3 must stay distinct and fixed: two equal ones would share a
    // seed, and a changed one alters what a given config seed produces.
    primary_ = std::make_unique<LocalPrimaryAdNetwork>(context, config_.primary, SubSeed(config_.seed, 1));
    second_ = std::make_unique<LocalSecondAdNetwork>(context, config_.second, SubSeed(config_.seed, 2));
    // An empty directory gives an empty path; joining it would yield a bare file name, looked up
    // in the working directory.
    const std::filesystem::path serverFile =
        setup.contentDir.empty() ? std::filesystem::path{} : setup.contentDir / kServerFileName;
    remote_ = std::make_unique<LocalRemoteConfig>(context, config_.remoteConfig, serverFile, SubSeed(config_.seed, 3),
                                                  config_.analytics.readiness);
    analytics_ = std::make_unique<JsonlAnalytics>(context, config_.analytics, setup.dataDir);
    // Needs the new primary network, whose lifecycle it hooks up.
    ForwardFocusChanges();
}

// The application's focus changes are the primary network's foreground notifications.
void Services::ForwardFocusChanges() {
    auto& app = engine_.System<engine::Platform>();
    // Without this, each Install would leave one more listener behind.
    if (focusListener_ != 0) app.RemoveFocusListener(focusListener_);
    // Weak: the application may outlive these back-ends.
    focusListener_ = app.AddFocusListener([notifier = primary_->lifecycle().weak_from_this()](bool inForeground) {
        if (auto n = notifier.lock()) n->Notify(inForeground ? AppState::Foregrounded : AppState::Backgrounded);
    });
}

void Services::OnEndOfFrame() {
    // Null with worker timing, where frames do not drive the scheduler.
    if (frameScheduler_) frameScheduler_->Advance(engine_.time().realDelta());
}

// The references returned here and below last only until the next Install, which destroys the
// objects behind them, so fetch them again after it.
PrimaryAdNetwork& Services::primaryAds() { return *primary_; }
SecondAdNetwork& Services::secondAds() { return *second_; }
RemoteConfig& Services::remoteConfig() { return *remote_; }
AnalyticsClient& Services::analytics() { return *analytics_; }
AppLifecycle& Services::appState() { return primary_->lifecycle(); }

}  // namespace services
