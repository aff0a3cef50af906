/*
 * Misuses the engine on purpose and checks two results: the text of the recorded message and the
 * state the refused call left behind. The fixture holds a FailedChecks recorder, a removal counter
 * and an engine, and RemovalHook lets a case run code from inside an OnRemove. Messages pile up in
 * the recorder until Take() hands them over and empties it, so a case acts first, takes next and
 * then looks at the objects. The cases that need a check to fail are skipped under NDEBUG; the
 * last test needs none and runs in both kinds of build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "support/FailedChecks.h"

// The checks a debug build makes at the engine's entries. A recording handler stands in for
// the one that aborts, so each case sees its check fail and then what the entry did
// instead; one death test shows the default handler ends the program.

namespace {

using engine::Engine;
using engine::SceneObject;
using testing_support::FailedChecks;

// A substring match over the whole list, for a case that does not fix how many messages come. An
// empty list gives false.
bool AnyHolds(const std::vector<std::string>& messages, const std::string& fragment) {
    for (const std::string& m : messages) {
        if (m.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Calls `onRemove` from its OnRemove and counts the calls.
class RemovalHook : public engine::Behaviour {
public:
    // The counter is held by reference, so it has to outlive the hook. Passing nullptr for
    // `onRemove` makes an empty function, which OnRemove tests for before calling.
    RemovalHook(int& removals, std::function<void(RemovalHook&)> onRemove)
        : removals_(removals), onRemove_(std::move(onRemove)) {}

protected:
    void OnRemove() override {
        // Counted before the callback runs, so a callback that reads the counter finds its own
        // removal already in it. The chain in the cap test stops at the right link because of
        // this.
        ++removals_;
        if (onRemove_) onRemove_(*this);
    }

private:
    int& removals_;
    std::function<void(RemovalHook&)> onRemove_;
};

class EngineChecksTest : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so the cases need no guard of
    // their own.
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "the checks are compiled out of a build with NDEBUG";
#endif
    }
    void Step() { engine.Step(1.0f / 60.0f); }

    // Declared ahead of the engine, so it is built before it and destroyed after it.
    FailedChecks failed;
    int removals = 0;  // before the engine: its teardown still counts
    Engine engine;
};

TEST_F(EngineChecksTest, ObjectChangesOffTheEnginesThreadAreReportedAndLeftUndone) {
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    auto& hook = a.Add<RemovalHook>(removals, nullptr);
    Step();
    // `entry` is the text the message must contain, which ties each report to the call that caused
    // it.
    struct Case {
        const char* entry;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"Destroy", [&] { engine.Destroy(a); }},
        {"DestroyAtOnce", [&] { engine.DestroyAtOnce(a); }},
        {"Activate", [&] { a.Activate(false); }},
        {"SetEnabled", [&] { hook.SetEnabled(false); }},
        {"SetParent", [&] { a.SetParent(&b); }},
        {"MoveToSiblingIndex", [&] { b.MoveToSiblingIndex(0); }},
        {"KeepAcrossScenes", [&] { engine.KeepAcrossScenes(a); }},
        {"CallAfter", [&] { (void)hook.CallAfter(1, [] {}); }},
    };
    for (const Case& c : cases) {
        // Started and joined in one statement: the changes run one after another, and this thread
        // leaves the engine alone meanwhile.
        std::thread(c.change).join();
        const std::vector<std::string> messages = failed.Take();
        // An assertion that ends the test, since the next lines read messages[0].
        ASSERT_EQ(messages.size(), 1u) << c.entry;
        EXPECT_NE(messages[0].find(c.entry), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("off the engine's thread"), std::string::npos) << messages[0];
    }
    // Destroy acts at a frame's end, so without this step a wrongly accepted one would still look
    // undone.
    Step();
    EXPECT_TRUE(a.live() && hook.live() && a.parent() == nullptr && !a.persistent()) << "every change was left undone";
    EXPECT_EQ(removals, 0);
    // `a` was created first. Had MoveToSiblingIndex(0) gone through for `b`, `b` would be the
    // front root.
    EXPECT_EQ(engine.roots().front().get(), &a);

    // Kept out of the table because this case checks the message alone, neither the number of
    // messages nor what became of the object.
    std::thread([&] { engine.CreateObject("made elsewhere"); }).join();
    EXPECT_TRUE(AnyHolds(failed.Take(), "CreateObject off the engine's thread"));
}

TEST_F(EngineChecksTest, ObjectsOfAnotherEngineAreReportedAndRefused) {
    Engine other;
    SceneObject& theirs = other.CreateObject("theirs");
    SceneObject& ours = engine.CreateObject("ours");
    // Three calls mix the engines, as a destroy, a new parent and a parent at creation, and one
    // message is expected from each.
    engine.Destroy(theirs);
    ours.SetParent(&theirs);
    SceneObject& child = engine.CreateObject("child", &theirs);
    const std::vector<std::string> messages = failed.Take();
    ASSERT_EQ(messages.size(), 3u);
    for (const std::string& m : messages) EXPECT_NE(m.find("\"theirs\", an object of another engine"), std::string::npos) << m;
    EXPECT_EQ(ours.parent(), nullptr);
    EXPECT_EQ(child.parent(), nullptr) << "made a root of its own engine instead";
    EXPECT_EQ(theirs.childCount(), 0u);
    engine::Ref<SceneObject> kept(theirs);
    // Both engines run a frame, so a mark left in either of them by the refused Destroy would take
    // the object now.
    Step();
    other.Step(1.0f / 60);
    EXPECT_TRUE(kept) << "an engine destroys only its own objects";
}

TEST_F(EngineChecksTest, ParentingAnObjectUnderItselfIsReported) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    // The child already hangs under the parent, so accepting this would close a loop in the tree.
    parent.SetParent(&child);
    const std::vector<std::string> messages = failed.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("SetParent would put \"parent\" inside itself (under \"parent/child\")"), std::string::npos)
        << messages[0];
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
}

// DestroyAtOnce from inside a removal would free the object whose OnRemove is running: the
// call is refused, and the object goes at the frame's end with each OnRemove called once.
TEST_F(EngineChecksTest, DestroyingAtOnceDuringTheObjectsOwnRemovalIsRefusedAndWaitsForTheFrameEnd) {
    struct Case {
        const char* name;
        bool destroyOnlyTheComponent;  // else the object the hook sits on
        bool targetTheParent;          // else the hook's own object
    };
    const Case cases[] = {
        {"its own object, as the object goes", false, false},
        {"its own object, as only the component goes", true, false},
        {"the parent, as the child goes", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and is shared by the three cases, so it starts again
        // at zero for each.
        removals = 0;
        SceneObject& parent = engine.CreateObject("parent");
        SceneObject& child = engine.CreateObject("child", &parent);
        auto& hook = child.Add<RemovalHook>(
            removals, [&](RemovalHook& self) { engine.DestroyAtOnce(c.targetTheParent ? parent : self.object()); });
        // The plain references dangle once the objects go; what is checked after that goes through
        // these handles.
        engine::Ref<SceneObject> parentRef(parent), childRef(child);
        if (c.destroyOnlyTheComponent) {
            // Destroying a component waits for the frame's end, so here OnRemove runs inside Step.
            // In the other branch it runs inside DestroyAtOnce itself.
            engine.Destroy(hook);
            Step();
        } else {
            engine.DestroyAtOnce(child);
        }
        const std::vector<std::string> messages = failed.Take();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("during the removal of that object or of one inside it"), std::string::npos) << messages[0];
        EXPECT_EQ(removals, 1);
        // Gives the refused request its frame end. The counter must still read 1 afterwards,
        // although the object was asked to go twice.
        Step();
        EXPECT_FALSE(childRef) << "gone by the frame's end";
        EXPECT_EQ(static_cast<bool>(parentRef), !c.targetTheParent);
        EXPECT_EQ(removals, 1) << "OnRemove once";
        // The parent outlives the first two cases. Removing it here, outside any removal, also
        // shows that DestroyAtOnce is accepted again and reports nothing.
        if (parentRef) engine.DestroyAtOnce(*parentRef);
        EXPECT_TRUE(failed.Take().empty());
    }
}

// An OnRemove that destroys a fresh object every time would keep the frame's end busy
// for ever: after the cap of rounds the rest waits for the next frame, loudly.
TEST_F(EngineChecksTest, RemovalsThatKeepMarkingMoreStopAtTheCapWithAnError) {
    // Twenty links more than one frame may remove. With the cap at 64 that makes 84: the first
    // frame removes 64 and the next one the other 20.
    constexpr int kChain = Engine::kDestroyRounds + 20;
    // The function captures itself by reference and is copied into each link's hook, so this local
    // has to stay alive until the chain has ended.
    std::function<void(RemovalHook&)> next = [&](RemovalHook&) {
        if (removals >= kChain) return;
        SceneObject& o = engine.CreateObject("link");
        o.Add<RemovalHook>(removals, next);
        engine.Destroy(o);
    };
    SceneObject& first = engine.CreateObject("link");
    first.Add<RemovalHook>(removals, next);
    engine.Destroy(first);
    Step();
    EXPECT_EQ(removals, Engine::kDestroyRounds);
    const std::vector<std::string> messages = failed.Take();
    ASSERT_EQ(messages.size(), 1u);
    // One object is left because the 64th removal made and marked link 65 just before the cap
    // stopped the loop. The number stands as plain text here and in the log check below, so a new
    // kDestroyRounds means changing both strings.
    EXPECT_NE(messages[0].find("still marked for removal after 64 rounds, waiting for the next frame: objects 1, components 0"),
              std::string::npos)
        << messages[0];
    EXPECT_TRUE(engine.log().Contains("still marked for removal after 64 rounds"));
    Step();
    EXPECT_EQ(removals, kChain) << "the rest went in the next frame";
    EXPECT_TRUE(failed.Take().empty());
}

TEST_F(EngineChecksTest, ComponentsAddedToAnObjectBeingDestroyedAreReported) {
    SceneObject& a = engine.CreateObject("a");
    // The callback adds a component first and a child second, and the messages are checked in that
    // order.
    a.Add<RemovalHook>(removals, [&](RemovalHook& self) {
        self.object().Add<RemovalHook>(removals, nullptr);
        engine.CreateObject("late child", &self.object());
    });
    engine.DestroyAtOnce(a);
    const std::vector<std::string> messages = failed.Take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("to \"a\", which is being destroyed"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("CreateObject(\"late child\") under \"a\", which is being destroyed"), std::string::npos)
        << messages[1];
}

// A plain TEST without the fixture, so no recorder is set up and the default handler is the one
// that answers.
TEST(EngineCheckDeathTest, AFailedCheckEndsADebugRunNamingTheRule) {
#ifdef NDEBUG
    GTEST_SKIP() << "the checks are compiled out of a build with NDEBUG";
#endif
    // In this style the child process starts the test program afresh and runs up to the death
    // statement, instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            SceneObject& parent = engine.CreateObject("parent");
            SceneObject& child = engine.CreateObject("child", &parent);
            parent.SetParent(&child);
        },
        "engine check failed: SetParent would put \"parent\" inside itself");
}

// The component is switched off while it still belongs to no object. The object it joins is
// active, so live() can be false only because the component kept its own setting.
TEST(ComponentTest, AComponentDisabledBeforeItIsAddedStartsDisabled) {
    Engine engine;
    int removals = 0;
    auto hook = std::make_unique<RemovalHook>(removals, nullptr);
    hook->SetEnabled(false);
    auto& added = static_cast<RemovalHook&>(engine.CreateObject("a").Add(std::move(hook)));
    EXPECT_FALSE(added.enabled());
    EXPECT_FALSE(added.live());
}

}  // namespace
