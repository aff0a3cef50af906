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
    void WriteServer(const std::string& text) { std::ofstream(server) << text; }
    void Make(RemoteConfigSettings settings = Settings()) {
        config = std::make_unique<LocalRemoteConfig>(rig.context(), settings, server, 5);
    }
    // Fetches, waits out the latency and returns how the task ended.
    TaskResult Fetch(std::chrono::seconds cache = 0s) {
        std::optional<TaskResult> result;
        config->FetchAsync(cache, [&](const TaskResult& r) { result = r; });
        rig.Run(0.5);
        EXPECT_TRUE(result);
        return result.value_or(TaskResult{TaskResult::Status::Canceled, "no answer"});
    }
    bool Activate() {
        std::optional<bool> activated;
        config->ActivateAsync([&](bool a) { activated = a; });
        rig.Settle();
        EXPECT_TRUE(activated);
        return activated.value_or(false);
    }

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
    EXPECT_FALSE(config->GetValue("Home_inter_ad_active_fps_shooting_qx").BooleanValue());
    EXPECT_EQ(config->GetValue("Home_inter_ad_active_fps_shooting_qx").Source(), ValueSource::StaticValue);
    EXPECT_EQ(config->GetValue("config_test_string").StringValue(), "default local string");
    EXPECT_EQ(config->GetValue("config_test_int").LongValue(), 1);
    EXPECT_DOUBLE_EQ(config->GetValue("config_test_float").DoubleValue(), 1.0);
    EXPECT_FALSE(config->GetValue("config_test_bool").BooleanValue());
    EXPECT_EQ(config->GetValue("config_test_bool").Source(), ValueSource::DefaultValue);
}

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
    Make();
    config->SetDefaults({{"switch_on", false}});
    std::optional<TaskResult> result;
    config->FetchAsync(0s, [&](const TaskResult& r) { result = r; });
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Pending);
    rig.Run(0.4);
    EXPECT_FALSE(result);
    rig.clock.Advance(10s);
    rig.Run(0.1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsCompleted());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config->Info().fetchTime, rig.clock.UtcNow());
    EXPECT_FALSE(config->GetValue("switch_on").BooleanValue());  // fetched, not active yet

    EXPECT_TRUE(Activate());
    EXPECT_TRUE(config->GetValue("switch_on").BooleanValue());
    EXPECT_EQ(config->GetValue("switch_on").Source(), ValueSource::RemoteValue);
    EXPECT_FALSE(config->GetValue("switch_off").BooleanValue());
    EXPECT_EQ(config->GetValue("count").LongValue(), 5);
    EXPECT_EQ(config->GetValue("name").StringValue(), "server");
    EXPECT_FALSE(Activate());  // nothing new

    WriteServer(R"({"switch_on": false})");  // the server changes its mind
    EXPECT_TRUE(Fetch().IsCompleted());
    EXPECT_TRUE(config->GetValue("switch_on").BooleanValue());
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").BooleanValue());
    EXPECT_EQ(config->GetValue("count").Source(), ValueSource::StaticValue);
}

TEST_F(RemoteConfigTest, FailedFetchesKeepTheActiveValues) {
    struct Case {
        const char* name;
        bool online;
        double failureRate;
        const char* server;
        const char* logged;  // fragment of the error line, or null
    };
    const Case cases[] = {
        {"offline", false, 0, nullptr, nullptr},
        {"server error", true, 1, nullptr, nullptr},
        {"value of a wrong kind", true, 0, R"({"switch_on": [1]})", "switch_on"},
        {"not JSON", true, 0, "{switch_on: yes", "not valid JSON"},
        {"not an object", true, 0, "[true]", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rig.internet->Set(true);
        Make();
        ASSERT_TRUE(Fetch().IsCompleted());
        Activate();
        auto settings = Settings();
        settings.failureRate = c.failureRate;
        rig.internet->Set(c.online);
        if (c.server) WriteServer(c.server);
        // A new client over the same server, so only this case's setting differs.
        auto active = std::move(config);
        config = std::make_unique<LocalRemoteConfig>(rig.context(), settings, server, 5);
        const TaskResult result = Fetch();
        EXPECT_TRUE(result.IsFaulted());
        EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_FALSE(Activate());
        EXPECT_FALSE(config->GetValue("switch_on").BooleanValue());
        EXPECT_TRUE(active->GetValue("switch_on").BooleanValue());
        if (c.logged) {
            EXPECT_TRUE(rig.log.Contains(c.logged));
            EXPECT_TRUE(rig.log.Contains(server.string()));
        }
    }
}

TEST_F(RemoteConfigTest, FetchesPastTheLimitAreThrottledUntilTheWindowMovesOn) {
    auto settings = Settings();
    settings.throttleMaxFetches = 2;
    settings.throttleWindowSeconds = 60;
    Make(settings);
    const auto start = rig.clock.UtcNow();
    EXPECT_TRUE(Fetch().IsCompleted());
    rig.clock.Advance(10s);
    EXPECT_TRUE(Fetch().IsCompleted());
    rig.clock.Advance(10s);
    EXPECT_TRUE(Fetch().IsFaulted());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(config->Info().throttledEndTime, start + 60s);

    rig.clock.Set(start + 60s);
    EXPECT_TRUE(Fetch().IsCompleted());
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::NoReason);
}

TEST_F(RemoteConfigTest, AYoungEnoughFetchIsServedFromTheCache) {
    Make();
    ASSERT_TRUE(Fetch().IsCompleted());
    WriteServer(R"({"switch_on": false})");
    rig.clock.Advance(30s);
    EXPECT_TRUE(Fetch(60s).IsCompleted());
    EXPECT_TRUE(Activate());
    EXPECT_TRUE(config->GetValue("switch_on").BooleanValue());  // the server was not asked
    rig.clock.Advance(30s);
    EXPECT_TRUE(Fetch(60s).IsCompleted());
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(config->GetValue("switch_on").BooleanValue());
}

TEST(ConfigValueTest, BooleanTexts) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"true", true},   {"TRUE", true}, {"1", true},      {"yes", true}, {"on", true},
                          {"false", false}, {"0", false},   {"maybe", false}, {"", false},   {"2", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigValue(c.text, ValueSource::RemoteValue).BooleanValue(), c.expected) << c.text;
    }
    EXPECT_EQ(ConfigValue("12x", ValueSource::RemoteValue).LongValue(), 0);
    EXPECT_DOUBLE_EQ(ConfigValue("2.5", ValueSource::RemoteValue).DoubleValue(), 2.5);
}

}  // namespace
}  // namespace services
