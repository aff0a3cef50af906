/*
 * Checks how MyRemoteConfig reads its switches and how it and the analytics setup behave when
 * their dependency check fails. A JSON file in a temporary directory plays the server, and the
 * rig's frames carry the dependency check, the fetch and the activation forward. Results are read
 * from GetBool and from lines in the engine log. Rates and readiness have to be put into the rig's
 * setup before the services are installed, which Make does.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "game/ads/AdsRig.h"
#include "game/ads/MyRemoteConfig.h"
#include "game/ads/analyticsSetup.h"
#include "services/ServiceRig.h"
#include "services/analytics/JsonlAnalytics.h"
#include "services/remote/RemoteConfig.h"

namespace game {
namespace {

using testing::AdsRig;

class MyRemoteConfigTest : public ::testing::Test {
protected:
    // The server file is written by a temporary stream that closes at the end of its statement, so
    // it is complete before the services are installed. It holds just two switches, one true and
    // one false; other keys are absent on purpose.
    MyRemoteConfig& Make() {
        std::ofstream(server.path() / services::Services::kServerFileName)
            << R"({"Home_inter_ad_active_fps_shooting_qx": true, "Exit_inter_ad_active_fps_shooting_qx": false})";
        rig.setup.contentDir = server.path();
        rig.Install();
        return rig.engine.CreateObject("RemoteConfig").Add<MyRemoteConfig>();
    }
    bool Logged(const char* line) { return rig.engine.log().Contains(line); }
    // Fetches once the dependency check has answered, and waits for the answer.
    void FetchWhenReady(MyRemoteConfig& remote) {
        // Half a second is enough for the check to answer, and a further second and a half covers
        // both the fetch and the activation.
        rig.Run(0.5);
        remote.FetchRemote();
        rig.Run(1.5);
    }

    // Declared before the rig and therefore destroyed after it, so the directory exists for as
    // long as the services that read from it.
    services::testing::TempDir server;
    AdsRig rig;
};

TEST_F(MyRemoteConfigTest, SwitchesReadFalseUntilFetchedAndWhenTheServerLacksThem) {
    MyRemoteConfig& remote = Make();
    EXPECT_EQ(MyRemoteConfig::instance.get(), &remote);
    EXPECT_TRUE(remote.object().persistent());
    rig.Run(0.5);
    EXPECT_TRUE(Logged("Remote config ready!"));
    EXPECT_FALSE(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx)) << "never fetched";

    remote.FetchRemote();
    rig.Run(1.5);
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    // The exact time can be expected because the rig's wall clock stands still while frames run.
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time 2024-03-01 00:00:00 UTC)."));
    EXPECT_TRUE(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx));
    EXPECT_FALSE(remote.GetBool(remote_keys::Exit_inter_ad_active_fps_shooting_qx));
    // A missing switch and one the server holds as false read the same, so GetBool alone cannot
    // tell them apart.
    EXPECT_FALSE(remote.GetBool(remote_keys::Select_episode_inter_ad_active_fps_shooting_qx)) << "not on the server";
    EXPECT_FALSE(remote.GetBool("config_test_bool"));

    remote.ShowData();
    EXPECT_TRUE(Logged("gameplay_banner_ad_active: false"));
}

TEST_F(MyRemoteConfigTest, AThrottledFetchSaysUntilWhenAndKeepsTheSwitches) {
    rig.setup.config.remoteConfig.throttleMaxFetches = 1;
    MyRemoteConfig& remote = Make();
    FetchWhenReady(remote);
    // The first fetch uses up the single one allowed, so this one is refused. The clock still
    // stands at midnight, which makes the 01:00 in the log a wait of one hour. The switch keeps
    // the value the first fetch brought.
    remote.FetchRemote();
    rig.Run(1.5);
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_TRUE(Logged("Fetch throttled until 2024-03-01 01:00:00 UTC"));
    EXPECT_TRUE(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx));
}

TEST_F(MyRemoteConfigTest, AFetchTheServiceCancelsKeepsTheSwitchesAsTheyWere) {
    rig.setup.config.remoteConfig.cancelRate = 1;
    MyRemoteConfig& remote = Make();
    FetchWhenReady(remote);
    EXPECT_TRUE(Logged("Fetch canceled."));
    EXPECT_FALSE(Logged("Fetch completed successfully!"));
    // The server holds true here, so reading false shows that a cancelled fetch activated nothing.
    EXPECT_FALSE(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx));
}

// Analytics likewise: not ready, and nothing recorded, when the check failed.
TEST_F(MyRemoteConfigTest, AnalyticsIsNotReadyWithoutItsDependencies) {
    // Both cases share one engine, and each pass installs the services again so that the new
    // readiness takes effect. Ready runs first and records one event; the count of 0 in the second
    // pass therefore also shows that the new installation began with an empty record.
    for (const services::Readiness readiness : {services::Readiness::Ready, services::Readiness::Missing}) {
        SCOPED_TRACE(services::ToString(readiness));
        rig.setup.config.analytics.readiness = readiness;
        rig.Install();
        auto& setup = rig.engine.CreateObject("Analytics").Add<analyticsSetup>();
        EXPECT_EQ(setup.app(), nullptr) << "not before the check has answered";
        rig.Run(0.5);
        const bool ready = readiness == services::Readiness::Ready;
        EXPECT_EQ(setup.app() != nullptr, ready);
        rig.services().analytics().Record("level complete", "level no. ", std::int64_t{1});
        EXPECT_EQ(rig.services().localAnalytics().events().size(), ready ? 1u : 0u);
    }
}

// A fetch asked for before the dependency check has answered waits for it; without the
// dependencies no switch is ever fetched, so a switch the server holds as true reads false.
struct DependencyCase {
    const char* name;
    services::Readiness readiness;
    bool fetchBeforeTheCheck;
    bool homeSwitch;
};

// The base fixture supplies Make and the log helper; the interface adds only the parameter.
class RemoteDependenciesTest : public MyRemoteConfigTest, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(RemoteDependenciesTest, NoSwitchIsFetchedWithoutThem) {
    rig.setup.config.analytics.readiness = GetParam().readiness;
    MyRemoteConfig& remote = Make();
    if (!GetParam().fetchBeforeTheCheck) rig.Run(0.5);
    remote.FetchRemote();
    // Two seconds cover the check and the fetch one after the other, as needed when the fetch was
    // asked for first.
    rig.Run(2.0);
    const bool ready = GetParam().readiness == services::Readiness::Ready;
    EXPECT_EQ(Logged("Remote config ready!"), ready);
    EXPECT_EQ(Logged("Fetch completed successfully!"), ready);
    EXPECT_EQ(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx), GetParam().homeSwitch);
    EXPECT_EQ(Logged("missing"), !ready);

    // Nor does the service itself fetch or activate for anyone else.
    rig.services().remoteConfig().Fetch(std::chrono::seconds{0}, {});
    rig.Run(2.0);
    // Activation comes after the fetch has had time to finish, so in the cases without
    // dependencies the false below is not just a fetch still on its way.
    rig.services().remoteConfig().ActivateFetched({});
    rig.Run(0.1);
    EXPECT_EQ(remote.GetBool(remote_keys::Home_inter_ad_active_fps_shooting_qx), GetParam().homeSwitch);
}

INSTANTIATE_TEST_SUITE_P(
    , RemoteDependenciesTest,
    ::testing::Values(DependencyCase{"Available", services::Readiness::Ready, false, true},
                      DependencyCase{"AvailableFetchWaitsForTheCheck", services::Readiness::Ready, true, true},
                      DependencyCase{"Missing", services::Readiness::Missing, false, false},
                      DependencyCase{"MissingFetchBeforeTheCheck", services::Readiness::Missing, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
