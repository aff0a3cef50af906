/*
 * Brings remote switches into the game in a fixed chain: dependency check, local defaults, fetch,
 * activation. OnBegin starts the check, and its answer sets dependencies_, which FetchRemote
 * consults to fetch at once, to wait or to give up. A fetch that had to wait is remembered in
 * fetchWaiting_ and started by OnDependenciesChecked. The results arrive in callbacks that hold a
 * Ref to the component and test it before use, since the component may be gone by then.
 */
#include "game/ads/MyRemoteConfig.h"

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remote/RemoteConfig.h"

namespace game {

namespace {

// The time is cut to whole seconds first, because %S would otherwise print the clock's fraction
// too: 12:30:45.678 comes out as 12:30:45.
std::string FormatUtc(engine::Clock::TimePoint time) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", std::chrono::floor<std::chrono::seconds>(time));
}

}  // namespace

void MyRemoteConfig::OnCreate() {
    engine().KeepAcrossScenes(object());
    instance = this;
}

void MyRemoteConfig::OnBegin() {
    engine().System<services::Services>().analytics().CheckDependencies(
        [self = engine::Ref<MyRemoteConfig>(this)](services::Readiness status) {
            if (self) self->OnDependenciesChecked(status);
        });
}

void MyRemoteConfig::OnDependenciesChecked(services::Readiness status) {
    if (status != services::Readiness::Ready) {
        dependencies_ = Dependencies::Unavailable;
        // Drops the waiting request; FetchRemote refuses later ones while the state is
        // Unavailable.
        fetchWaiting_ = false;
        log().Error(fmt::format("Could not resolve all remote config dependencies: {}", services::ToString(status)));
        return;
    }
    dependencies_ = Dependencies::Available;
    InitializeRemote();
    // The defaults are in place before the waiting fetch starts. The exchange clears the flag as
    // it reads it, so several requests made during the check lead to one fetch.
    if (std::exchange(fetchWaiting_, false)) StartFetch();
}

void MyRemoteConfig::InitializeRemote() {
    // Test values only: the game's own switches have no local default, so they read false
    // until a fetch brings them.
    const std::map<std::string, services::RemoteConfig::DefaultValue> defaults{
        {"config_test_string", std::string("default local string")},
        {"config_test_int", std::int64_t{1}},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
    };
    engine().System<services::Services>().remoteConfig().SetDefaults(defaults);
    log().Debug("Remote config ready!");
}

void MyRemoteConfig::FetchRemote() {
    switch (dependencies_) {
        case Dependencies::Available:
            StartFetch();
            return;
        case Dependencies::Checking:
            // The menu asks as soon as it opens; the check may not have answered yet.
            fetchWaiting_ = true;
            log().Debug("Remote config: the fetch waits for the dependency check.");
            return;
        case Dependencies::Unavailable:
            log().Debug("Remote config dependencies are not available: no switch is fetched.");
            return;
    }
}

// Reached only once dependencies_ is Available, through FetchRemote or OnDependenciesChecked.
void MyRemoteConfig::StartFetch() {
    log().Debug("Fetching data...");
    engine().System<services::Services>().remoteConfig().Fetch(
        std::chrono::seconds{0}, [self = engine::Ref<MyRemoteConfig>(this)](const services::FetchOutcome& result) {
            if (self) self->OnFetched(result.cancelled(), result.failed());
        });
}

void MyRemoteConfig::OnFetched(bool canceled, bool faulted) {
    if (canceled) {
        log().Debug("Fetch canceled.");
    } else if (faulted) {
        log().Debug("Fetch encountered an error.");
    } else {
        log().Debug("Fetch completed successfully!");
    }
    services::RemoteConfig& remote = engine().System<services::Services>().remoteConfig();
    // The flags above only choose a log line. What happens next depends on the service's own
    // lastStatus, so activation runs only when that reads Succeeded.
    const services::FetchInfo info = remote.Info();
    switch (info.lastStatus) {
        case services::FetchStatus::Succeeded:
            // fetchedAt is copied into the callback because info is a local that is gone once this
            // method returns.
            remote.ActivateFetched([self = engine::Ref<MyRemoteConfig>(this), fetchedAt = info.fetchedAt](bool) {
                if (self) {
                    self->log().Debug(fmt::format("Remote data loaded and ready (last fetch time {}).", FormatUtc(fetchedAt)));
                }
            });
            break;
        case services::FetchStatus::Failed:
            if (info.lastFailure == services::FetchFailure::Throttled) {
                log().Debug("Fetch throttled until " + FormatUtc(info.throttledUntil));
            } else {
                log().Debug("Fetch failed for unknown reason");
            }
            break;
        case services::FetchStatus::Pending:
            log().Debug("Latest Fetch call still pending.");
            break;
    }
}

// Asks the service on each call and keeps no copy here, so callers need not be told when newer
// values are activated.
bool MyRemoteConfig::GetBool(std::string_view key) const {
    return engine().System<services::Services>().remoteConfig().GetValue(key).AsBool();
}

void MyRemoteConfig::ShowData() {
    log().Debug(fmt::format("{}: {}", remote_keys::gameplay_banner_ad_active,
                            GetBool(remote_keys::gameplay_banner_ad_active) ? "true" : "false"));
}

}  // namespace game

SC_REGISTER_COMPONENT(game::MyRemoteConfig, "MyRemoteConfig") {
    SC_METHOD(FetchRemote);
    SC_METHOD(ShowData);
    SC_METHOD(InitializeRemote);
}
