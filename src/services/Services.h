#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "services/config/ServicesConfig.h"
#include "services/core/AdScreen.h"
#include "services/core/DisplayMetrics.h"
#include "services/core/Reachability.h"

namespace engine {
class Engine;
}

namespace services {

class AnalyticsClient;
class JsonlAnalytics;
class LocalPrimaryAdNetwork;
class LocalRemoteConfig;
class LocalSecondAdNetwork;
class ManualServiceScheduler;
class PrimaryAdNetwork;
class RemoteConfig;
class SecondAdNetwork;
class ServiceScheduler;
class AppLifecycle;

// What the program hands the services when it starts them.
struct ServicesSetup {
    ServicesConfig config;
    std::filesystem::path contentDir;                    // holds remote_config.json; empty: the server defines no keys
    std::filesystem::path dataDir;                       // events.jsonl goes here; empty: events stay in memory
    std::shared_ptr<Reachability> platformReachability;  // null: engine::Platform's
    std::shared_ptr<DisplayMetrics> platformDisplay;     // null: engine::Screen

    // The settings of content/services.json, with `contentDir` as the server's folder.
    // Throws ServicesConfigError naming the file and key.
    static ServicesSetup FromContent(const std::filesystem::path& contentDir);
};

// The ad networks, the remote configuration and analytics of one running game, reached
// from game code as engine().System<services::Services>(). Until the program installs
// its setup they are local back-ends with the built-in defaults, frame-driven timing,
// no server values and no events file, which is what most tests want. Reachability,
// the screen and foreground changes come from the engine's Platform and Screen
// unless the setup says otherwise.
class Services final : public engine::EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Services; }
    static constexpr const char* kConfigFileName = "services.json";
    static constexpr const char* kServerFileName = "remote_config.json";

    explicit Services(engine::Engine& engine);
    ~Services() override;

    // Replaces every back-end. Handles from the old ones go quiet.
    void Install(ServicesSetup setup);

    PrimaryAdNetwork& primaryAds();
    SecondAdNetwork& secondAds();
    RemoteConfig& remoteConfig();
    AnalyticsClient& analytics();
    Reachability& reachability() { return *reachability_; }
    // For the platform's foreground and background notifications.
    AppLifecycle& appState();
    AdScreen& adScreen() { return *screen_; }
    const ServicesConfig& config() const { return config_; }

    // The local back-ends themselves, for tests and tools.
    LocalPrimaryAdNetwork& localPrimary() { return *primary_; }
    LocalSecondAdNetwork& localSecond() { return *second_; }
    LocalRemoteConfig& localRemoteConfig() { return *remote_; }
    JsonlAnalytics& localAnalytics() { return *analytics_; }
    ServiceScheduler& scheduler() { return *scheduler_; }
    // The frame-driven clock; null with worker timing.
    ManualServiceScheduler* frameScheduler() { return frameScheduler_; }

    void OnEndOfFrame() override;

private:
    void Shutdown();
    void ForwardFocusChanges();
    void CoverGame(bool covered);

    engine::Engine& engine_;
    ServicesConfig config_;
    std::shared_ptr<AdScreen> screen_;
    std::shared_ptr<ServiceScheduler> scheduler_;
    ManualServiceScheduler* frameScheduler_ = nullptr;
    std::shared_ptr<Reachability> reachability_;
    std::unique_ptr<LocalPrimaryAdNetwork> primary_;
    std::unique_ptr<LocalSecondAdNetwork> second_;
    std::unique_ptr<LocalRemoteConfig> remote_;
    std::unique_ptr<JsonlAnalytics> analytics_;
    std::uint64_t focusListener_ = 0;
};

}  // namespace services
