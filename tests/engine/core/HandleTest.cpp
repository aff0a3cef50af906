#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "support/FailedChecks.h"

// Handles are a slot and a generation in a table of the engine's: what matters is that one
// never finds an object that has gone, whatever took its slot or its table since.

namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneObject;

class Marker : public engine::Behaviour {};

// Copying a handle is copying numbers: no count to keep, nothing to free.
static_assert(std::is_trivially_copyable_v<Ref<SceneObject>>);
static_assert(std::is_trivially_copyable_v<Ref<Marker>>);

TEST(HandleTest, AHandleToAGoneObjectStaysFalseWhenItsSlotIsTakenAgain) {
    Engine engine;
    SceneObject& first = engine.CreateObject("first");
    const Ref<SceneObject> stale(first);
    const engine::ObjectHandle old = first.handle();
    engine.DestroyAtOnce(first);
    SceneObject& second = engine.CreateObject("second");
    ASSERT_EQ(second.handle().index, old.index) << "the freed slot is the one taken next";
    EXPECT_NE(second.handle().generation, old.generation);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_FALSE(stale == Ref<SceneObject>(second));
    EXPECT_TRUE(Ref<SceneObject>(second));
}

TEST(HandleTest, ComponentsHaveHandlesFromWhenTheyAreAddedUntilTheyGo) {
    Engine engine;
    SceneObject& object = engine.CreateObject("holder");
    auto owned = std::make_unique<Marker>();
    Marker* marker = owned.get();
    {
        testing_support::FailedChecks failed;
        const Ref<Marker> early(marker);
        EXPECT_FALSE(early);
#ifndef NDEBUG
        EXPECT_EQ(failed.Take().size(), 1u) << "a handle made before the component is added is reported";
#endif
    }
    object.Add(std::move(owned));
    const Ref<Marker> ref(marker);
    const Ref<engine::Component> base(ref);
    EXPECT_EQ(ref.get(), marker);
    EXPECT_EQ(base.get(), marker);
    EXPECT_EQ(base.As<Marker>().get(), marker);
    engine.Destroy(*marker);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_TRUE(Ref<SceneObject>(object)) << "the object stays";
}

// A handle outlives its engine safely: the table is kept, and an engine made later on the
// same thread takes it with every generation moved on.
TEST(HandleTest, AHandleKeptPastItsEngineStaysFalseWhenTheTableServesTheNextOne) {
    Ref<SceneObject> kept;
    Ref<Marker> keptMarker;
    {
        Engine engine;
        SceneObject& object = engine.CreateObject("kept");
        kept.Reset(&object);
        keptMarker.Reset(&object.Add<Marker>());
    }
    EXPECT_FALSE(kept);
    EXPECT_FALSE(keptMarker);
    Engine next;
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < 4; ++i) made.emplace_back(next.CreateObject("next"));
    EXPECT_EQ(made[0].handle().slots, kept.handle().slots) << "the same table, taken again";
    EXPECT_FALSE(kept);
    EXPECT_FALSE(keptMarker);
    for (const Ref<SceneObject>& ref : made) EXPECT_TRUE(ref);
}

TEST(HandleTest, EnginesAliveTogetherOrOnOtherThreadsNeverShareATable) {
    Engine a;
    Engine b;
    EXPECT_NE(a.CreateObject("a").handle().slots, b.CreateObject("b").handle().slots);
    const engine::ObjectSlots* elsewhere = nullptr;
    std::thread([&] {
        Engine there;
        elsewhere = &there.objectSlots();
    }).join();
    // That table was given back on the other thread; an engine here takes a table of its own.
    Engine c;
    EXPECT_NE(&c.objectSlots(), elsewhere);
}

// Two engines making and destroying objects at the same time, one per thread, each with
// engines coming and going: the thread sanitizer sees whether their tables are shared.
TEST(HandleTest, EnginesOnTwoThreadsAtOnceKeepTheirHandlesApart) {
    const auto play = [] {
        int wrong = 0;
        for (int life = 0; life < 3; ++life) {
            Engine engine;
            std::vector<Ref<SceneObject>> gone;
            for (int i = 0; i < 100; ++i) {
                SceneObject& object = engine.CreateObject("shot");
                object.Add<Marker>();
                gone.emplace_back(object);
                if (!gone.back()) ++wrong;
                engine.Destroy(object);
                engine.Step(1.0f / 60);
            }
            for (const Ref<SceneObject>& ref : gone) wrong += ref ? 1 : 0;
        }
        return wrong;
    };
    int wrongThere = -1;
    std::thread there([&] { wrongThere = play(); });
    const int wrongHere = play();
    there.join();
    EXPECT_EQ(wrongHere, 0);
    EXPECT_EQ(wrongThere, 0);
}

TEST(HandleTest, EveryGoneObjectAndComponentGivesItsSlotBack) {
    Engine engine;
    const std::size_t before = engine.objectSlots().liveCount();
    for (int round = 0; round < 3; ++round) {
        SceneObject& root = engine.CreateObject("root");
        for (int i = 0; i < 50; ++i) engine.CreateObject("child", &root).Add<Marker>();
        EXPECT_EQ(engine.objectSlots().liveCount(), before + 101);
        engine.Destroy(root);
        engine.Step(1.0f / 60);
        EXPECT_EQ(engine.objectSlots().liveCount(), before);
    }
}

// An ad a network hands out, or a listener: an object outside any engine still has a
// handle, so a handler subscribed for it ends when it goes.
class Listener : public engine::Object {};

TEST(HandleTest, ObjectsOutsideAnEngineHaveHandlesThatEndWithThem) {
    engine::Signal<> told;
    int calls = 0;
    std::optional<Listener> listener(std::in_place);
    const Ref<Listener> ref(&*listener);
    told.Subscribe(*listener, [&] { ++calls; });
    told.Emit();
    EXPECT_TRUE(ref);
    listener.reset();
    told.Emit();
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(told.empty());
}

}  // namespace
