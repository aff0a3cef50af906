/*
 * Drives LocalRemoteConfig against a JSON file in a temporary directory, which plays the server,
 * and checks what callers read back. The usual path is to write the file, build a client with
 * Make, fetch, activate and then read; fetched values stay unreadable until the activation. Clock,
 * connection and log belong to the ServiceRig, so a fetch is answered when the test runs the rig
 * through the latency. The last test needs none of this and checks how texts turn into booleans
 * and numbers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "services/ServiceRig.h"
#include "services/remote/LocalRemoteConfig.h"

namespace services {
namespace {

using namespace std::chrono_literals;
using testing::ServiceRig;
using testing::TempDir;

// Fetch() runs the rig for 0.5 s, so a longer latency here would leave it without an answer. With
// throttleMaxFetches at 0, repeated fetches are not refused.
RemoteConfigSettings Settings() {
    RemoteConfigSettings s;
    s.latencySeconds = 0.5;
    s.failureRate = 0;
    s.throttleMaxFetches = 0;
    s.throttleWindowSeconds = 60;
    return s;
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { WriteServer(R"({"switch_on": true, "switch_off": false, "count": 5, "name": "server"})"); }
    // The temporary stream closes at the end of the statement, so the new text is written out
    // before the next fetch reads it.
    void WriteServer(const std::string& text) { std::ofstream(server) << text; }
    void Make(RemoteConfigSettings settings = Settings()) {
        config = std::make_unique<LocalRemoteConfig>(rig.context(), settings, server, 5);
    }
    // Fetches, waits out the latency and returns how the task ended.
    FetchOutcome Fetch(std::chrono::seconds cache = 0s) {
        // The callback writes to this local by reference, so the answer has to arrive before the
        // function returns. If none has, the expectation fails and a Cancelled outcome stands in
        // for it.
        std::optional<FetchOutcome> result;
        config->Fetch(cache, [&](const FetchOutcome& r) { result = r; });
        rig.Run(0.5);
        EXPECT_TRUE(result);
        return result.value_or(FetchOutcome{FetchOutcome::Status::Cancelled, "no answer"});
    }
    bool Activate() {
        std::optional<bool> activated;
        config->ActivateFetched([&](bool a) { activated = a; });
        rig.Settle();
        EXPECT_TRUE(activated);
        return activated.value_or(false);
    }

    // Declared before the client, so it is destroyed after it: the client is built on the rig's
    // context. Likewise dir must precede server, whose path comes from it.
    ServiceRig rig;
    TempDir dir;
    std::filesystem::path server = dir.path() / "remote_config.json";
    std::unique_ptr<LocalRemoteConfig> config;
};

TEST_F(RemoteConfigTest, UnknownKeysReadFalseAndDefaultsFillIn) {
    Make();
    config->SetDefaults({{"config_test_string", std::string("default local string")},
                         {"config_test_int", std::int64_t{1}},
                         {"config_test_float", 1.0},
                         {"config_test_bool", false}});
    EXPECT_FALSE(config->GetValue("Home_inter_ad_active_fps_shooting_qx").AsBool());
    EXPECT_EQ(config->GetValue("Home_inter_ad_active_fps_shooting_qx").Source(), ValueOrigin::Unset);
    EXPECT_EQ(config->GetValue("config_test_string").AsText(), "default local string");
    EXPECT_EQ(config->GetValue("config_test_int").AsInt(), 1);
    EXPECT_DOUBLE_EQ(config->GetValue("config_test_float").AsNumber(), 1.0);
    EXPECT_FALSE(config->GetValue("config_test_bool").AsBool());
    EXPECT_EQ(config->GetValue("config_test_bool").Source(), ValueOrigin::Default);
}

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
    Make();
    config->SetDefaults({{"switch_on", false}});
    std::optional<FetchOutcome> result;
    config->Fetch(0s, [&](const FetchOutcome& r) { result = r; });
    EXPECT_EQ(config->Info().lastStatus, FetchStatus::Pending);
    rig.Run(0.4);
    EXPECT_FALSE(result);
    // Puts the request and the answer ten seconds apart on the clock, so the fetchedAt check below
    // can hold only for the time of the answer.
    rig.clock.Advance(10s);
    rig.Run(0.1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->done());
    EXPECT_EQ(config->Info().lastStatus, FetchStatus::Succeeded);
    EXPECT_EQ(config->Info().fetchedAt, rig.clock.UtcNow());
    EXPECT_FALSE(config->GetValue("switch_on").AsBool());  // fetched, not active yet

    EXPECT_TRUE(Activate());
    EXPECT_TRUE(config->GetValue("switch_on").AsBool());
    EXPECT_EQ(config->GetValue("switch_on").Source(), ValueOrigin::Server);
    EXPECT_FALSE(config->GetValue("switch_off").AsBool());
    EXPECT_EQ(config->GetValue("count").AsInt(), 5);
    EXPECT_EQ(config->GetValue("name").AsText(), "server");
    EXPECT_FALSE(Activate());  // nothing new

    WriteServer(R"({"switch_on": false})");  // the server changes its mind
    EXPECT_TRUE(Fetch().done());
    EXPECT_TRUE(config->GetValue("switch_on").AsBool());
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").AsBool());
    // Activation replaces the whole set instead of merging: count was 5 but is absent from the
    // second text, and without a default it goes back to Unset.
    EXPECT_EQ(config->GetValue("count").Source(), ValueOrigin::Unset);
}

TEST_F(RemoteConfigTest, FailedFetchesKeepTheActiveValues) {
    struct Case {
        const char* name;
        bool online;
        double failureRate;
        const char* server;
        const char* logged;      // fragment of the error line, or null
        bool oversized = false;  // the server file grown past the content size cap
    };
    const Case cases[] = {
        {"offline", false, 0, nullptr, nullptr},
        {"server error", true, 1, nullptr, nullptr},
        {"value of a wrong kind", true, 0, R"({"switch_on": [1]})", "switch_on"},
        {"not JSON", true, 0, "{switch_on: yes", "not valid JSON"},
        {"not an object", true, 0, "[true]", "expected an object of keys and values"},
        {"key written twice", true, 0, R"({"switch_on": false, "switch_on": true})",
         "switch_on: the key \"switch_on\" is written twice"},
        {"too large", true, 0, R"({"switch_on": true})", "larger than 16 MiB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file and one connection, and an earlier case may have spoilt either,
        // so both are restored before the good fetch.
        SetUp();
        rig.internet->Set(true);
        Make();
        ASSERT_TRUE(Fetch().done());
        Activate();
        auto settings = Settings();
        settings.failureRate = c.failureRate;
        rig.internet->Set(c.online);
        if (c.server) WriteServer(c.server);
        // Pads the valid JSON with zero bytes to 17 MiB, one more than the cap, so the size has to
        // be the reason logged.
        if (c.oversized) std::filesystem::resize_file(server, 17u << 20);
        // A new client over the same server, so only this case's setting differs.
        auto active = std::move(config);
        config = std::make_unique<LocalRemoteConfig>(rig.context(), settings, server, 5);
        const FetchOutcome result = Fetch();
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(config->Info().lastStatus, FetchStatus::Failed);
        EXPECT_EQ(config->Info().lastFailure, FetchFailure::Error);
        EXPECT_FALSE(Activate());
        // The new client never had a good fetch, so false shows that the failed one left nothing
        // behind. The old client, kept in active, still reads its own activated true.
        EXPECT_FALSE(config->GetValue("switch_on").AsBool());
        EXPECT_TRUE(active->GetValue("switch_on").AsBool());
        if (c.logged) {
            EXPECT_TRUE(rig.log.Contains(c.logged));
            EXPECT_TRUE(rig.log.Contains(server.string()));
        }
    }
}

TEST_F(RemoteConfigTest, FetchesPastTheLimitAreThrottledUntilTheWindowMovesOn) {
    auto settings = Settings();
    // Two fetches fit in a 60 s window. They are asked at about 0 s and 10 s, so the third, at
    // about 20 s, is refused until 60 s after the first.
    settings.throttleMaxFetches = 2;
    settings.throttleWindowSeconds = 60;
    Make(settings);
    const auto start = rig.clock.UtcNow();
    EXPECT_TRUE(Fetch().done());
    rig.clock.Advance(10s);
    EXPECT_TRUE(Fetch().done());
    rig.clock.Advance(10s);
    EXPECT_TRUE(Fetch().failed());
    EXPECT_EQ(config->Info().lastStatus, FetchStatus::Failed);
    EXPECT_EQ(config->Info().lastFailure, FetchFailure::Throttled);
    EXPECT_EQ(config->Info().throttledUntil, start + 60s);

    // Exactly at throttledUntil the first fetch has stopped counting, so the boundary itself is
    // already open.
    rig.clock.Set(start + 60s);
    EXPECT_TRUE(Fetch().done());
    EXPECT_EQ(config->Info().lastFailure, FetchFailure::None);
}

TEST_F(RemoteConfigTest, AYoungEnoughFetchIsServedFromTheCache) {
    Make();
    ASSERT_TRUE(Fetch().done());
    WriteServer(R"({"switch_on": false})");
    rig.clock.Advance(30s);
    // The stored fetch is about 30 s old, under the 60 s allowed, so the changed file is not read.
    // It was never activated, so Activate still finds something new.
    EXPECT_TRUE(Fetch(60s).done());
    EXPECT_TRUE(Activate());
    EXPECT_TRUE(config->GetValue("switch_on").AsBool());  // the server was not asked
    rig.clock.Advance(30s);
    // The stored fetch has now reached 60 s, so the file is read again. Serving it from the cache
    // did not renew its age, or it would count as 30 s old here.
    EXPECT_TRUE(Fetch(60s).done());
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").AsBool());
}

TEST_F(RemoteConfigTest, WithoutTheDependenciesNothingIsFetchedOrActivated) {
    config = std::make_unique<LocalRemoteConfig>(rig.context(), Settings(), server, 5, Readiness::Missing);
    const FetchOutcome result = Fetch();
    EXPECT_TRUE(result.failed());
    EXPECT_NE(result.error.find("not available (missing)"), std::string::npos) << result.error;
    EXPECT_EQ(config->Info().lastStatus, FetchStatus::Failed);
    EXPECT_FALSE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").AsBool());
}

// A fetch cancelled on its way, by the caller or by the service, brings nothing.
TEST_F(RemoteConfigTest, ACancelledFetchBringsNothing) {
    Make();
    std::optional<FetchOutcome> result;
    const RemoteConfig::FetchId id = config->Fetch(0s, [&](const FetchOutcome& r) { result = r; });
    rig.Run(0.2);
    EXPECT_TRUE(config->CancelFetch(id));
    EXPECT_FALSE(config->CancelFetch(id)) << "once only";
    rig.Settle();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled());
    rig.Run(0.5);  // the server's answer comes and is dropped
    // A cancelled fetch reads as Failed too; lastFailure is what tells it from an error or
    // throttling.
    EXPECT_EQ(config->Info().lastStatus, FetchStatus::Failed);
    EXPECT_EQ(config->Info().lastFailure, FetchFailure::Cancelled);
    EXPECT_FALSE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").AsBool());

    EXPECT_TRUE(Fetch().done());
    // Fetch() does not hand out its id, so id + 1 stands for it, on the footing that ids count up
    // by one.
    EXPECT_FALSE(config->CancelFetch(id + 1)) << "an ended fetch cannot be cancelled";

    auto settings = Settings();
    settings.cancelRate = 1;
    Make(settings);
    EXPECT_TRUE(Fetch().cancelled());
    EXPECT_EQ(config->Info().lastFailure, FetchFailure::Cancelled);
}

TEST(ConfigValueTest, BooleanTexts) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Upper case is accepted for "true", and other texts read false, even a non-zero number such
    // as 2.
    const Case cases[] = {{"true", true},   {"TRUE", true}, {"1", true},      {"yes", true}, {"on", true},
                          {"false", false}, {"0", false},   {"maybe", false}, {"", false},   {"2", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteValue(c.text, ValueOrigin::Server).AsBool(), c.expected) << c.text;
    }
    // The whole text has to be a number: 12x gives 0, not 12.
    EXPECT_EQ(RemoteValue("12x", ValueOrigin::Server).AsInt(), 0);
    EXPECT_DOUBLE_EQ(RemoteValue("2.5", ValueOrigin::Server).AsNumber(), 2.5);
}

}  // namespace
}  // namespace services
