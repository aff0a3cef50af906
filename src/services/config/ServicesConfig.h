#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/core/Readiness.h"
#include "services/core/AdTypes.h"

namespace services {

// How the local back-ends keep time. Worker: real seconds on a worker thread, as a
// real network answers. Frame: the engine's unscaled frame time, so that a headless run
// with the same inputs repeats exactly.
enum class ServiceTiming { Worker, Frame };

// Where internet reachability comes from: the platform, or forced for a test run.
enum class InternetSetting { Platform, Reachable, Unreachable };

// The primary network's published test ids: one application id, one banner unit for
// every banner kind, one interstitial unit for both interstitials, one rewarded and one
// app-open unit.
// A file that leaves them out keeps these, ids the settings themselves accept.
struct PrimaryTestIds {
    std::string app = "primary/test/app";
    std::string banner = "primary/test/banner";
    std::string interstitial = "primary/test/interstitial";
    std::string rewarded = "primary/test/rewarded";
    std::string appOpen = "primary/test/app-open";
};

struct FullScreenSeconds {
    double interstitial = 3;
    double rewarded = 6;
    double rewardedInterstitial = 6;
    double appOpen = 3;
};

// A share of requests per kind of ad. Each network reads the kinds it serves.
struct AdKindRates {
    double banner = 0;
    double interstitial = 0;
    double rewarded = 0;
    double rewardedInterstitial = 0;
    double appOpen = 0;
    double video = 0;  // the second network's full-screen placements

    double Of(AdKind kind) const;
    double& At(AdKind kind);
    // The kind's name in the settings: "rewardedInterstitial".
    static std::string_view Key(AdKind kind);
};

// Requests that fail on purpose, so that a test or a soak run can walk the game's failure
// paths: a share per stage (initialisation, load, show) and, for loads and shows, per
// kind of ad. Drawn from the network's seeded stream, so a run repeats. None by default.
struct FailureRates {
    double init = 0;
    AdKindRates load;
    AdKindRates show;

    // Every stage of every kind fails: a network that is down.
    static FailureRates Everything();
};

struct PrimaryNetworkSettings {
    double initSeconds = 0.5;
    double loadSeconds = 1;
    double loadSuccessRate = 1;
    FullScreenSeconds showSeconds;
    double rewardedCompletionRate = 1;  // share of rewarded views watched to the end
    std::string rewardType = "Reward";
    double rewardAmount = 1;
    std::string paidCurrencyCode = "USD";
    std::int64_t paidValueMicros = 1000;
    double bannerClickSeconds = 2;  // a clicked banner's landing page stays this long
    PrimaryTestIds testIds;
    FailureRates failureRates;  // banners have no show stage: a loaded banner is on screen
};

struct SecondNetworkSettings {
    bool supported = true;
    double initSeconds = 0.5;
    double loadSeconds = 1;
    double loadSuccessRate = 1;
    double showSeconds = 5;
    double completionRate = 1;  // share of views watched to the end
    FailureRates failureRates;  // kinds: video and banner; the banner has no show stage
};

struct RemoteConfigSettings {
    double latencySeconds = 0.5;
    double failureRate = 0;
    double cancelRate = 0;       // share of fetches the service cancels (a connection lost mid-fetch)
    int throttleMaxFetches = 5;  // server fetches allowed per window; 0: never throttled
    double throttleWindowSeconds = 3600;
};

struct AnalyticsSettings {
    Readiness readiness = Readiness::Ready;
    double dependencyCheckSeconds = 0.1;
};

// Everything the local back-ends can be told, read from content/services.json and
// overridable key by key from the command line. Missing keys keep the defaults below;
// unknown keys and bad values are refused.
struct ServicesConfig {
    std::uint64_t seed = 1;
    ServiceTiming timing = ServiceTiming::Frame;
    InternetSetting internet = InternetSetting::Platform;
    PrimaryNetworkSettings primary;
    SecondNetworkSettings second;
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;

    // Throws ServicesConfigError naming the file and the key.
    static ServicesConfig Load(const std::filesystem::path& file);
    // JSON text; `source` names where it came from, for the error messages.
    static ServicesConfig FromText(std::string_view text, const std::string& source);
    nlohmann::json ToJson() const;

    // "primary.loadSuccessRate=0.5": the value is read as JSON when it parses, else as
    // text. Throws ServicesConfigError and leaves the settings as they were.
    void ApplyOverride(std::string_view assignment);
    // Every key that ApplyOverride and the file accept, dotted.
    static std::vector<std::string> Keys();
};

std::string_view ToString(ServiceTiming timing);
std::string_view ToString(InternetSetting internet);

}  // namespace services
