#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/util/Random.h"
#include "services/config/ServicesConfig.h"
#include "services/core/LocalServiceContext.h"
#include "services/remote/RemoteConfig.h"

namespace services {

// The remote configuration with a local file standing for the server. A fetch takes the
// configured latency, fails with the configured (seeded) probability or without
// internet, and is throttled past the configured number of server fetches per window.
// The file is read when a fetch reaches the "server", so editing it between fetches
// changes what the next fetch brings. Its top level maps keys to true/false, numbers
// or text; anything else fails the fetch with an error naming the file and key. When
// the services' dependencies are not available (the answer of the dependency check),
// nothing is fetched or activated: every fetch fails and the switches keep reading
// their defaults. The service may cancel a fetch itself (the configured share of them,
// like a connection lost on the way), and a caller may cancel one still under way.
class LocalRemoteConfig final : public RemoteConfig {
public:
    // An empty `serverFile` stands for a server that defines no keys.
    LocalRemoteConfig(LocalServiceContext context, RemoteConfigSettings settings, std::filesystem::path serverFile,
                      std::uint64_t seed, Readiness dependencies = Readiness::Ready);

    void SetDefaults(const std::map<std::string, DefaultValue>& defaults) override;
    FetchId Fetch(std::chrono::seconds maxAge, std::function<void(const FetchOutcome&)> onDone) override;
    bool CancelFetch(FetchId id) override;
    void ActivateFetched(std::function<void(bool activated)> onDone) override;
    FetchInfo Info() const override { return state_->info; }
    RemoteValue GetValue(std::string_view key) const override;

    // What is wrong with a server file, read as a fetch reads it (file and key named);
    // empty when a fetch would take it.
    static std::string CheckServerFile(const std::filesystem::path& serverFile);

private:
    struct State {
        LocalServiceContext context;
        RemoteConfigSettings settings;
        Readiness dependencies;
        std::filesystem::path serverFile;
        engine::Random random;
        std::map<std::string, std::string, std::less<>> defaults;
        std::map<std::string, std::string, std::less<>> fetched;
        std::map<std::string, std::string, std::less<>> active;
        std::uint64_t fetchedVersion = 0;
        std::uint64_t activeVersion = 0;
        FetchInfo info;
        std::deque<engine::Clock::TimePoint> serverFetches;  // inside the throttle window
        std::optional<engine::Clock::TimePoint> lastSuccess;
        FetchId lastFetch = 0;
        std::map<FetchId, std::function<void(const FetchOutcome&)>> underWay;  // gone to the server
    };
    enum class Outcome { Answered, Unreachable, ServerError, Cancelled };

    bool UseCache(std::chrono::seconds maxAge, engine::Clock::TimePoint now) const;
    bool Throttle(engine::Clock::TimePoint now);
    static void Complete(State& state, FetchId id, Outcome outcome);
    static void Cancel(State& state, const std::function<void(const FetchOutcome&)>& onDone);
    static void Fail(State& state, FetchFailure reason, const std::string& why,
                     const std::function<void(const FetchOutcome&)>& onDone);

    std::shared_ptr<State> state_;
};

}  // namespace services
