/*
 * Checks a simulated second ad network by comparing the text lines a Listener writes as answers
 * come in. Calls follow an order: Start, then Load for a named placement, then Show, with a banner
 * handled separately; a load asked for early is held until the start is settled. Make replaces the
 * network while the rig and the lines last for the whole test, so cases in a loop inherit the
 * screen and the connection. Answers come through the rig's queue, so a test has to run or settle
 * it before reading the lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "services/ServiceRig.h"
#include "services/second/local/LocalSecondAdNetwork.h"

namespace services {
namespace {

using testing::ServiceRig;

constexpr const char* kGameId = "1234567";

// Start takes 0.5 s, a load 1 s and a view 4 s, which the Run calls below add up to. The rates of
// 1 make success certain until a test lowers one.
SecondNetworkSettings Settings() {
    SecondNetworkSettings s;
    s.supported = true;
    s.initSeconds = 0.5;
    s.loadSeconds = 1;
    s.loadSuccessRate = 1;
    s.showSeconds = 4;
    s.completionRate = 1;
    return s;
}

// Every answer as one line, in order of arrival. An engine::Object, so the network can
// tell when it has gone.
class Listener final : public engine::Object, public SecondStartListener, public SecondLoadListener, public SecondShowListener {
public:
    explicit Listener(std::vector<std::string>& lines) : lines_(lines) {}
    void Started() override { lines_.push_back("init ok"); }
    // The message text is dropped here and in the other failure answers, so tests depend on the
    // error code and not on the wording.
    void StartFailed(StartError e, const std::string&) override { lines_.push_back(fmt::format("init failed {}", ToString(e))); }
    void PlacementLoaded(const std::string& p) override { lines_.push_back("loaded " + p); }
    void PlacementLoadFailed(const std::string& p, PlacementLoadError e, const std::string&) override {
        lines_.push_back(fmt::format("load failed {} {}", p, ToString(e)));
    }
    void ShowFailed(const std::string& p, PlacementShowError e, const std::string&) override {
        lines_.push_back(fmt::format("show failed {} {}", p, ToString(e)));
    }
    void ShowStarted(const std::string& p) override { lines_.push_back("start " + p); }
    void ShowClicked(const std::string& p) override { lines_.push_back("click " + p); }
    void ShowEnded(const std::string& p, ShowResult s) override {
        lines_.push_back(fmt::format("complete {} {}", p, ToString(s)));
    }

private:
    std::vector<std::string>& lines_;
};

class SecondNetworkTest : public ::testing::Test {
protected:
    // Seed 11 is fixed, so outcomes repeat between runs. A second call swaps in a network that has
    // not been started and has nothing loaded.
    void Make(SecondNetworkSettings settings = Settings()) {
        network = std::make_unique<LocalSecondAdNetwork>(rig.context(), settings, 11);
    }
    // Starts in test mode, where loads fill whatever loadSuccessRate says. A test of no fill has
    // to call Start itself with false.
    void Ready() {
        network->Start(kGameId, true, listener.get());
        rig.Run(0.5);
    }
    void LoadNow(const std::string& placement) {
        network->Load(placement, listener.get());
        rig.Run(1);
    }

    ServiceRig rig;
    std::vector<std::string> lines;
    // Members are destroyed in reverse order, so the network goes first, then the listener, then
    // the lines it writes to, and the rig last.
    std::unique_ptr<Listener> listener = std::make_unique<Listener>(lines);
    std::unique_ptr<LocalSecondAdNetwork> network;
};

// The load's second counts from the end of the start, not from the request: at 0.5 s the list
// holds init ok alone, and loaded follows 1 s later.
TEST_F(SecondNetworkTest, LoadAskedBeforeInitialisationWaitsThenAViewCompletes) {
    Make();
    network->Load("second/rewarded/main", listener.get());  // before anyone initialises
    network->Start(kGameId, true, listener.get());
    EXPECT_TRUE(network->testMode());
    rig.Run(0.5);
    EXPECT_TRUE(network->started());
    EXPECT_EQ(lines, (std::vector<std::string>{"init ok"}));
    rig.Run(1);
    EXPECT_EQ(lines.back(), "loaded second/rewarded/main");
    EXPECT_TRUE(network->isReady("second/rewarded/main"));

    network->Show("second/rewarded/main", listener.get());
    EXPECT_FALSE(network->isReady("second/rewarded/main"));  // one view per load
    ASSERT_NE(rig.screen->fullScreen(), nullptr);
    EXPECT_EQ(rig.screen->fullScreen()->network, "second");
    rig.Settle();
    EXPECT_EQ(lines.back(), "start second/rewarded/main");
    rig.Run(3.9);
    EXPECT_TRUE(rig.screen->IsFullScreenShowing());
    rig.Run(0.1);
    EXPECT_EQ(lines.back(), "complete second/rewarded/main completed");
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
}

// A failed start is reported first and then fails the load that was waiting for it, so that load
// does not stay unanswered.
TEST_F(SecondNetworkTest, InitialisationFailsForEachReasonAndFailsWaitingLoads) {
    struct Case {
        const char* name;
        std::string gameId;
        bool supported;
        bool online;
        const char* expected;
    };
    const Case cases[] = {
        {"empty game id", "", true, true, "init failed bad argument"},
        {"unsupported platform", kGameId, false, true, "init failed internal error"},
        {"offline", kGameId, true, false, "init failed internal error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        rig.internet->Set(c.online);
        auto settings = Settings();
        settings.supported = c.supported;
        Make(settings);
        EXPECT_EQ(network->supported(), c.supported);
        network->Load("second/interstitial/main", listener.get());
        network->Start(c.gameId, false, listener.get());
        rig.Run(0.5);
        EXPECT_FALSE(network->started());
        EXPECT_EQ(lines, (std::vector<std::string>{c.expected, "load failed second/interstitial/main not started"}));
    }
    // A failed start may be tried again.
    rig.internet->Set(true);
    lines.clear();
    // Retries on the network from the last row. That row must stay one with supported true, since
    // this step restores the connection and a valid game id but not platform support.
    network->Start(kGameId, false, listener.get());
    rig.Run(0.5);
    EXPECT_TRUE(network->started());
}

// Walks through the refusals in order: not started, not ready, already showing. Both placements
// are loaded before either is shown, so the last refusal comes from the busy screen alone, and it
// leaves the rewarded load usable.
TEST_F(SecondNetworkTest, ShowIsRefusedUntilThePlacementCanShow) {
    Make();
    network->Show("second/interstitial/main", listener.get());
    rig.Settle();
    EXPECT_EQ(lines.back(), "show failed second/interstitial/main not started");
    Ready();
    network->Show("second/interstitial/main", listener.get());
    rig.Settle();
    EXPECT_EQ(lines.back(), "show failed second/interstitial/main not ready");

    LoadNow("second/interstitial/main");
    LoadNow("second/rewarded/main");
    network->Show("second/interstitial/main", listener.get());
    network->Show("second/rewarded/main", listener.get());
    rig.Settle();
    EXPECT_EQ(lines.back(), "show failed second/rewarded/main already showing");
    EXPECT_TRUE(network->isReady("second/rewarded/main"));
}

// With a completion rate of 0 the view runs its full 4 s and still ends skipped; with a rate of 1,
// closing after 1 s does the same. The later 5 s pass the 4 s mark, and the count of 1 shows the
// timed end adds no second answer.
TEST_F(SecondNetworkTest, ViewsEndSkippedWhenConfiguredOrClosedEarly) {
    auto settings = Settings();
    settings.completionRate = 0;
    Make(settings);
    Ready();
    LoadNow("second/rewarded/main");
    network->Show("second/rewarded/main", listener.get());
    rig.Run(4);
    EXPECT_EQ(lines.back(), "complete second/rewarded/main skipped");

    lines.clear();
    Make();
    Ready();
    LoadNow("second/rewarded/main");
    network->Show("second/rewarded/main", listener.get());
    rig.Run(1);
    const int id = rig.screen->fullScreen()->id;
    rig.screen->Click(id);
    rig.screen->Close(id);
    rig.Settle();
    EXPECT_EQ(lines[lines.size() - 2], "click second/rewarded/main");
    EXPECT_EQ(lines.back(), "complete second/rewarded/main skipped");
    rig.Run(5);
    EXPECT_EQ(lines.back(), "complete second/rewarded/main skipped");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "complete second/rewarded/main skipped"), 1);
}

// The second request comes halfway through the first load and is answered with it at 1 s, not at
// 1.5 s.
TEST_F(SecondNetworkTest, LoadsJoinTheOneInFlightAndFailuresAreReported) {
    Make();
    Ready();
    std::vector<std::string> otherLines;
    Listener other(otherLines);
    network->Load("second/interstitial/main", listener.get());
    rig.Run(0.5);
    network->Load("second/interstitial/main", &other);
    rig.Run(0.5);  // both hear the first load's answer
    EXPECT_EQ(lines.back(), "loaded second/interstitial/main");
    EXPECT_EQ(otherLines, (std::vector<std::string>{"loaded second/interstitial/main"}));

    network->Load("", listener.get());
    rig.Settle();
    // The double space is the empty placement name between the words. This answer needs a Settle
    // and no load delay.
    EXPECT_EQ(lines.back(), "load failed  bad argument");

    rig.internet->Set(false);
    LoadNow("second/rewarded/main");
    EXPECT_EQ(lines.back(), "load failed second/rewarded/main offline");

    rig.internet->Set(true);
    auto settings = Settings();
    settings.loadSuccessRate = 0;
    Make(settings);
    network->Start(kGameId, false, listener.get());
    rig.Run(0.5);
    LoadNow("second/rewarded/main");
    EXPECT_EQ(lines.back(), "load failed second/rewarded/main no fill");
}

TEST_F(SecondNetworkTest, InTestModeEveryAdFillsAndIsMarkedATestAd) {
    auto settings = Settings();
    settings.loadSuccessRate = 0;
    Make(settings);
    Ready();  // in test mode
    LoadNow("second/rewarded/main");
    EXPECT_EQ(lines.back(), "loaded second/rewarded/main");
    network->Show("second/rewarded/main", listener.get());
    network->Banner().Show("second/banner/main");
    // The banner needs this second to load and the 4 s view outlasts it, so both are on screen
    // together.
    rig.Run(1);
    ASSERT_EQ(rig.screen->items().size(), 2u);
    for (const AdScreenItem& item : rig.screen->items()) EXPECT_TRUE(item.test) << item.unit;
}

// Failures set per stage and kind strike in test mode too: they are the tests' own.
TEST_F(SecondNetworkTest, FailureRatesStrikeTheirOwnStageAndKind) {
    struct Case {
        const char* name;
        FailureRates rates;
        const char* afterLoad;
        const char* afterShow;  // null: the view starts
        bool bannerLoads;
    };
    auto rates = [](double init, double loadVideo, double loadBanner, double showVideo) {
        FailureRates r;
        r.init = init;
        r.load.video = loadVideo;
        r.load.banner = loadBanner;
        r.show.video = showVideo;
        return r;
    };
    // After a failed init neither the load, the view nor the banner works. The show video row
    // loads, refuses the view and leaves the banner showing; the load banner row is its opposite,
    // with the view starting and no banner.
    const Case cases[] = {
        {"init", rates(1, 0, 0, 0), "load failed second/rewarded/main not started",
         "show failed second/rewarded/main not started", false},
        {"load video", rates(0, 1, 0, 0), "load failed second/rewarded/main internal error",
         "show failed second/rewarded/main not ready", true},
        {"load banner", rates(0, 0, 1, 0), "loaded second/rewarded/main", nullptr, false},
        {"show video", rates(0, 0, 0, 1), "loaded second/rewarded/main", "show failed second/rewarded/main internal error", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = Settings();
        settings.failureRates = c.rates;
        Make(settings);
        Ready();
        LoadNow("second/rewarded/main");
        EXPECT_EQ(lines.back(), c.afterLoad);
        network->Show("second/rewarded/main", listener.get());
        network->Banner().Show("second/banner/main");
        rig.Run(1);
        EXPECT_EQ(lines.back(), c.afterShow ? c.afterShow : "start second/rewarded/main");
        EXPECT_EQ(network->Banner().showing(), c.bannerLoads);
        if (c.afterShow) {
            EXPECT_FALSE(network->isReady("second/rewarded/main")) << "a refused view uses the load up";
        }
        // Clears the shared screen for the next row: 5 s outlast a 4 s view, and Hide(true) drops
        // the banner.
        rig.Run(5);
        network->Banner().Hide(true);
    }
}

// The listener dies with a load in flight. The load still finishes and the placement becomes
// ready, but no line is added. Show accepts a null listener too, and the view still ends on time.
TEST_F(SecondNetworkTest, AListenerThatHasGoneIsNotCalled) {
    Make();
    Ready();
    network->Load("second/rewarded/main", listener.get());
    const auto before = lines.size();
    listener.reset();
    rig.Run(1);
    EXPECT_EQ(lines.size(), before);
    EXPECT_TRUE(network->isReady("second/rewarded/main"));
    network->Show("second/rewarded/main", nullptr);  // a view nobody listens to
    rig.Run(4);
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
}

// A Show before the start is logged and brings no banner. Once started, Show loads first and the
// banner appears by itself after 1 s. Hide(false) keeps the load, so the next Show is immediate,
// and Hide(true) throws it away.
TEST_F(SecondNetworkTest, BannerShowsAfterLoadingAndHides) {
    Make();
    SecondNetworkBanner& banner = network->Banner();
    banner.Show("second/banner/main");  // not initialised: nothing appears
    rig.Run(1);
    EXPECT_TRUE(rig.log.Contains("second/banner/main"));
    EXPECT_TRUE(rig.screen->banners().empty());

    Ready();
    banner.SetPosition(SecondBannerPlace::TopCentre);
    banner.Show("second/banner/main");
    EXPECT_TRUE(rig.screen->banners().empty());
    rig.Run(1);
    ASSERT_EQ(rig.screen->banners().size(), 1u);
    EXPECT_EQ(rig.screen->banners()[0].position, BannerPlace::Top);
    EXPECT_FLOAT_EQ(rig.screen->banners()[0].widthPixels, 640);
    EXPECT_TRUE(banner.loaded());

    banner.Hide(false);
    EXPECT_TRUE(rig.screen->banners().empty());
    banner.Show("second/banner/main");  // still loaded: back at once
    EXPECT_EQ(rig.screen->banners().size(), 1u);
    banner.Hide(true);
    EXPECT_FALSE(banner.loaded());
    EXPECT_TRUE(rig.screen->banners().empty());
}

}  // namespace
}  // namespace services
