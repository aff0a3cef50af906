/*
 * Checks how ServicesConfig reads settings from text, from a file and from key=value overrides,
 * and that refusals arrive as ServicesConfigError with a message that locates the problem.
 * Accepted settings are compared through ToJson, which stands for the whole configuration in one
 * value. That makes a round trip, or an override that must change nothing, a single comparison.
 * Refused input is kept in tables that pair it with the text its message must contain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ServiceRig.h"
#include "services/config/ServicesConfig.h"
#include "services/config/ServicesConfigError.h"

namespace services {
namespace {

using nlohmann::json;

// The path starts at the source tree given by the build, so the test does not depend on the folder
// it is run from.
const std::filesystem::path kContentFile = std::filesystem::path(SC_SOURCE_DIR) / "content" / "services.json";

// The error a document gets, or "" when it is accepted.
std::string ErrorOf(const std::string& text) {
    try {
        // The second argument is only a label for messages, which is why the tables below look for
        // "test.json: " without such a file existing.
        ServicesConfig::FromText(text, "test.json");
        return "";
    } catch (const ServicesConfigError& e) {
        return e.what();
    }
}

TEST(ServicesConfigTest, TheShippedFileLoadsAndRoundTrips) {
    const ServicesConfig config = ServicesConfig::Load(kContentFile);
    EXPECT_EQ(config.timing, ServiceTiming::Worker);
    for (const std::string* id :
         {&config.primary.testIds.app, &config.primary.testIds.banner, &config.primary.testIds.interstitial,
          &config.primary.testIds.rewarded, &config.primary.testIds.appOpen}) {
        EXPECT_FALSE(id->empty());
    }
    const json written = config.ToJson();
    // Writing, reading and writing again must reach the same JSON. This catches a key that is
    // written but not read back, as well as a written value the reader would refuse.
    EXPECT_EQ(ServicesConfig::FromText(written.dump(), "round trip").ToJson(), written);
    // Every key the file may hold is written back.
    for (const std::string& key : ServicesConfig::Keys()) {
        // Keys are dotted paths while a JSON pointer uses slashes: primary.testIds.banner becomes
        // /primary/testIds/banner, which contains() follows through the nested objects.
        std::string pointer = "/" + key;
        std::replace(pointer.begin(), pointer.end(), '.', '/');
        EXPECT_TRUE(written.contains(json::json_pointer(pointer))) << key;
    }
}

// Found by fuzzing: an empty file used to leave the test ids empty, which the file itself
// refuses, so what it loaded could not be written back and read again.
TEST(ServicesConfigTest, KeysLeftOutKeepDefaultsThatRoundTrip) {
    const ServicesConfig config = ServicesConfig::FromText("{}", "empty.json");
    const json written = config.ToJson();
    EXPECT_EQ(ServicesConfig::FromText(written.dump(), "round trip").ToJson(), written);
    EXPECT_EQ(config.primary.testIds.banner, "primary/test/banner");
}

TEST(ServicesConfigTest, BadDocumentsAreRefusedNamingTheFileAndKey) {
    // The key is the text expected straight after the file label. It may run on into the reason,
    // as in the row with a key written twice, or be only the reason, as for the array.
    struct Case {
        const char* document;
        const char* key;
    };
    // A misspelt name such as loadSucessRate has to be refused, since ignoring it would silently
    // leave the default in force.
    const Case cases[] = {
        {R"({"primary": {"loadSuccessRate": 1.5}})", "primary.loadSuccessRate"},
        {R"({"primary": {"loadSeconds": -1}})", "primary.loadSeconds"},
        {R"({"primary": {"loadSeconds": "1"}})", "primary.loadSeconds"},
        {R"({"primary": {"loadSucessRate": 0.5}})", "primary.loadSucessRate"},
        {R"({"primary": {"testIds": {"banner": ""}}})", "primary.testIds.banner"},
        {R"({"primary": {"testIds": {"app": 12}}})", "primary.testIds.app"},
        {R"({"primary": {"paidEvent": {"currency": "usd"}}})", "primary.paidEvent.currency"},
        {R"({"primary": 5})", "primary"},
        {R"({"timing": "fast"})", "timing"},
        {R"({"seed": -1})", "seed"},
        {R"({"seed": 1.5})", "seed"},
        {R"({"display": {"dpi": 160}})", "display"},
        {R"({"second": {"supported": 1}})", "second.supported"},
        {R"({"remoteConfig": {"throttle": {"maxFetches": 2.5}}})", "remoteConfig.throttle.maxFetches"},
        {R"({"remoteConfig": {"throttle": {"windowSeconds": 0}}})", "remoteConfig.throttle.windowSeconds"},
        {R"({"analytics": {"readiness": "Fine"}})", "analytics.readiness"},
        {R"({"primary": {"failureRates": {"show": {"banner": 0.5}}}})", "primary.failureRates.show.banner"},
        {R"({"second": {"failureRates": {"load": {"interstitial": 0.5}}}})", "second.failureRates.load.interstitial"},
        {R"({"second": {"failureRates": {"init": 2}}})", "second.failureRates.init"},
        {R"({"remoteConfig": {"cancelRate": -0.1}})", "remoteConfig.cancelRate"},
        {R"({"extra": true})", "extra"},
        {R"({"primary": {"loadSeconds": 1, "loadSeconds": 2}})", "primary.loadSeconds: the key \"loadSeconds\" is written twice"},
        {R"([1, 2])", "expected an object of settings"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.document);
        // This matches a beginning, so a row that expects "primary" would also accept a longer
        // path such as primary.loadSeconds.
        EXPECT_NE(error.find(std::string("test.json: ") + c.key), std::string::npos) << c.document << " gave: " << error;
    }
    // Zero belongs to the range of a rate, so the lower bound itself is accepted.
    EXPECT_EQ(ErrorOf(R"({"primary": {"loadSuccessRate": 0}})"), "");
}

TEST(ServicesConfigTest, FileProblemsNameTheFile) {
    services::testing::TempDir dir;
    const auto missing = dir.path() / "missing.json";
    // The inner catch checks the message and throws the error on, so that the outer macro can
    // still check its type.
    EXPECT_THROW(
        {
            try {
                ServicesConfig::Load(missing);
            } catch (const ServicesConfigError& e) {
                EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos);
                throw;
            }
        },
        ServicesConfigError);
    const auto broken = dir.path() / "broken.json";
    // The stray comma is the eleventh character of the second line: two spaces, six for the quoted
    // key, a colon and a space come before it.
    std::ofstream(broken) << "{\n  \"seed\": ,\n}";
    try {
        ServicesConfig::Load(broken);
        // Reached only when Load returns; it records a failure without throwing, so the catch
        // below does not hide it.
        ADD_FAILURE() << "a syntax error was accepted";
    } catch (const ServicesConfigError& e) {
        const std::string error = e.what();
        EXPECT_NE(error.find(broken.string()), std::string::npos) << error;
        EXPECT_NE(error.find("line 2, column 11"), std::string::npos) << error;  // where, not just that
    }
    // Opening the file again empties it, so nothing of the earlier broken text remains.
    std::ofstream(broken) << R"({"seed": 1e400})";  // found by fuzzing: past a double
    EXPECT_THROW(ServicesConfig::Load(broken), ServicesConfigError);
    // Refused by its size before anything is read.
    const auto huge = dir.path() / "huge.json";
    std::ofstream(huge) << "{}";
    // 17 shifted by 20 bits is 17 MiB, one past the cap. Growing the file this way spares the test
    // from producing that much text.
    std::filesystem::resize_file(huge, 17u << 20);
    try {
        ServicesConfig::Load(huge);
        ADD_FAILURE() << "a file past the size cap was read";
    } catch (const ServicesConfigError& e) {
        EXPECT_EQ(std::string(e.what()), huge.string() + ": the file is larger than 16 MiB");
    }
}

TEST(ServicesConfigTest, CommandLineOverridesApplyOneKeyAndRefuseBadOnes) {
    ServicesConfig config = ServicesConfig::Load(kContentFile);
    config.ApplyOverride("primary.loadSuccessRate=0.5");
    config.ApplyOverride("timing=frame");
    // Spaces around both the key and the value are dropped.
    config.ApplyOverride(" internet = unreachable ");
    config.ApplyOverride("primary.testIds.banner=primary/test/other-banner");
    // The quotes belong to the value and mark 123 as text; the stored reward type no longer has
    // them.
    config.ApplyOverride("primary.reward.type=\"123\"");
    config.ApplyOverride("second.supported=false");
    config.ApplyOverride("primary.failureRates.load.rewardedInterstitial=0.25");
    config.ApplyOverride("primary.failureRates.show.appOpen=1");
    config.ApplyOverride("second.failureRates.show.video=0.5");
    config.ApplyOverride("remoteConfig.cancelRate=0.1");
    EXPECT_DOUBLE_EQ(config.primary.loadSuccessRate, 0.5);
    EXPECT_EQ(config.timing, ServiceTiming::Frame);
    EXPECT_EQ(config.internet, InternetSetting::Unreachable);
    EXPECT_EQ(config.primary.testIds.banner, "primary/test/other-banner");
    EXPECT_EQ(config.primary.rewardType, "123");
    EXPECT_FALSE(config.second.supported);
    EXPECT_DOUBLE_EQ(config.primary.failureRates.load.rewardedInterstitial, 0.25);
    // Looking the rate up by ad kind must reach the same number that the appOpen key has set.
    EXPECT_DOUBLE_EQ(config.primary.failureRates.show.Of(AdKind::AppOpen), 1.0);
    EXPECT_DOUBLE_EQ(config.second.failureRates.show.video, 0.5);
    EXPECT_DOUBLE_EQ(config.remoteConfig.cancelRate, 0.1);

    // Taken after the good overrides, so the refused ones below are measured against a
    // configuration that already differs from the file.
    const json before = config.ToJson();
    struct Case {
        const char* assignment;
        const char* fragment;
    };
    // A whole group such as primary cannot be assigned, and a missing equals sign gets its own
    // message. In the last row the hex escape ends at the m because that is no hex digit; a letter
    // from a to f there would become part of the escape.
    const Case bad[] = {
        {"primary.loadSuccessRate=abc", "--service primary.loadSuccessRate=abc: primary.loadSuccessRate: expected a number"},
        {"primary.loadSuccessRate=2", "primary.loadSuccessRate: expected a number from 0"},
        {"primary=1", "primary: unknown key \"primary\""},
        {"nosuch.key=1", "nosuch.key: unknown key"},
        {"seed", "must be written key=value"},
        {"=1", "unknown key"},
        {"timing=fr\xffme", "timing: "},  // bytes that are no UTF-8, from a fuzzed command line
    };
    for (const Case& c : bad) {
        try {
            config.ApplyOverride(c.assignment);
            ADD_FAILURE() << c.assignment << " was accepted";
        } catch (const ServicesConfigError& e) {
            // The fragment may stand anywhere, because the message can begin with the argument as
            // it was typed, as the first row shows.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // A refused override must leave no partial change. The comparison comes after the whole table,
    // so a failure here does not tell which row caused it.
    EXPECT_EQ(config.ToJson(), before);
}

}  // namespace
}  // namespace services
