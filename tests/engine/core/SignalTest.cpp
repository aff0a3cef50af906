/*
 * Pins down how long a handler stays with its Signal and what Emit does when handlers change
 * things under it. A handler lasts until its Subscription is ended or destroyed, or, when
 * subscribed for a scene object, as long as that object. The tests count what handlers heard after
 * each emit, including emits during which a handler ends another, adds one or destroys the signal
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace {

using engine::Signal;
using engine::Subscription;

TEST(SignalTest, AHandlerStaysAsLongAsItsSubscription) {
    Signal<int> changed;
    std::vector<int> heard;
    {
        Subscription listening = changed.Subscribe([&](int v) { heard.push_back(v); });
        changed.Emit(1);
        // The move hands the handler over without doubling it: the count stays at 1, and the
        // handler goes when moved is destroyed at the end of the block.
        Subscription moved = std::move(listening);
        EXPECT_FALSE(listening.active());
        changed.Emit(2);
        EXPECT_EQ(changed.size(), 1u);
    }
    changed.Emit(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(changed.empty());

    Subscription ended = changed.Subscribe([&](int v) { heard.push_back(v); });
    ended.End();
    ended.End();
    changed.Emit(4);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(SignalTest, AHandlerSubscribedForAnOwnerGoesWithIt) {
    engine::Engine engine;
    Signal<> fired;
    int heard = 0;
    engine::SceneObject& owner = engine.CreateObject("Listener");
    fired.Subscribe(owner, [&] { ++heard; });
    fired.Emit();
    engine.DestroyAtOnce(owner);
    fired.Emit();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(fired.empty()) << "the emit that found the owner gone dropped its handler";
}

TEST(SignalTest, ASubscriptionOutlivingItsSignalEndsQuietly) {
    Subscription listening;
    {
        Signal<const std::string&> said;
        listening = said.Subscribe([](const std::string&) {});
    }
    listening.End();
    EXPECT_FALSE(listening.active());
}

// Handlers that change the list while being told: one added waits for the next emit, one
// ended is not told any more, even later in the same emit.
TEST(SignalTest, ChangesDuringAnEmitCountFromWhereTheyStand) {
    Signal<> fired;
    std::vector<std::string> heard;
    // Declared ahead of first, whose handler captures both by reference, and filled in later.
    // Being subscribed after first, second would be told next if ending it did not count at once.
    Subscription second;
    Subscription added;
    Subscription first = fired.Subscribe([&] {
        heard.push_back("first");
        second.End();
        // The check keeps the second emit from subscribing again, so the handler from the first
        // emit is the one heard.
        if (!added.active()) added = fired.Subscribe([&] { heard.push_back("added"); });
    });
    second = fired.Subscribe([&] { heard.push_back("second"); });
    fired.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    fired.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(SignalTest, AHandlerMayDropTheSignalItIsToldBy) {
    auto fired = std::make_unique<Signal<>>();
    int heard = 0;
    Subscription first = fired->Subscribe([&] {
        ++heard;
        // Destroys the signal while its own Emit is still running.
        fired.reset();
    });
    Subscription second = fired->Subscribe([&] { ++heard; });
    fired->Emit();
    EXPECT_EQ(heard, 2) << "the emit under way finishes";
    second.End();
}

}  // namespace
