/*
 * Drives an engine frame by frame and compares the calls its behaviours receive, and the tree they
 * sit in, with what is expected. Recorder appends each hook to the fixture's journal, and Take()
 * returns the journal and leaves it empty, so an expectation covers the calls since the last
 * Take(). A bare Take() throws away the calls of the set-up. The cases go from single hooks
 * through destruction, construction scopes and scene loads to tag and type lookups, transforms and
 * the order of systems.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::SceneObject;

// Writes every lifecycle call it gets into a shared journal as "name:Call".
class Recorder : public engine::Behaviour {
public:
    // Keeps a reference: recorders on several objects write to one journal, which is how the order
    // between objects can be checked.
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnBegin() override { Note("OnBegin"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnRemove() override { Note("OnRemove"); }
    // The name is read when the call comes, so an OnFrame on object "a" is written as "a:OnFrame".
    void Note(const char* call) { journal_.push_back(name() + ":" + call); }

private:
    std::vector<std::string>& journal_;
};

// A class of its own, so that the journals of plain Recorders hold no OnBuilt entries.
class BuildRecorder : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void OnBuilt() override { Note("OnBuilt"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void Step() { engine.Step(1.0f / 60.0f); }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // before the engine: its teardown still writes here
    Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreateAndActivateAtOnceBeginBeforeTheFirstFrame) {
    SceneObject& a = engine.CreateObject("a");
    a.Add<Recorder>(journal);
    // No frame has run yet: both calls come from within Add, as the object is active. OnBegin
    // waits for the next frame and comes there once, ahead of the first OnFrame.
    EXPECT_EQ(Take(), (Calls{"a:OnCreate", "a:OnActivate"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a:OnBegin", "a:OnFrame"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a:OnFrame"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenAndBeginWaitsForActivity) {
    SceneObject& parent = engine.CreateObject("parent");
    // Switched off before the child exists, so the recorder is added under a parent that is
    // already inactive.
    parent.Activate(false);
    SceneObject& child = engine.CreateObject("child", &parent);
    child.Add<Recorder>(journal);
    Step();
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no calls, not even OnCreate";

    parent.Activate(true);
    EXPECT_EQ(Take(), (Calls{"child:OnCreate", "child:OnActivate"}));
    // Switched off again before any frame has run, so OnBegin is still owed. It arrives in the
    // last step, after the third switch of the parent.
    parent.Activate(false);
    EXPECT_EQ(Take(), (Calls{"child:OnDeactivate"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "OnBegin waits until the behaviour is live";

    parent.Activate(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"child:OnActivate", "child:OnBegin", "child:OnFrame"})) << "OnCreate runs once only";
}

TEST_F(LifecycleTest, ChildInactiveItselfStaysOffWhenParentActivates) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    child.Add<Recorder>(journal);
    child.Activate(false);
    // Drops the child's OnCreate, OnActivate and OnDeactivate, so that the journal shows what the
    // parent's switching alone causes: nothing, since the child's own switch is off.
    Take();
    parent.Activate(false);
    parent.Activate(true);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.live());
}

TEST_F(LifecycleTest, DisablingTheBehaviourSkipsFramesButKeepsItCreated) {
    SceneObject& a = engine.CreateObject("a");
    auto& r = a.Add<Recorder>(journal);
    Step();
    Take();
    r.SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Calls{"a:OnDeactivate"}));
    r.SetEnabled(true);
    Step();
    // Neither OnCreate nor OnBegin comes back after the pause.
    EXPECT_EQ(Take(), (Calls{"a:OnActivate", "a:OnFrame"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.Add<Recorder>(journal);
    SceneObject& child = engine.CreateObject("child", &parent);
    child.Add<Recorder>(journal);
    engine::Ref<SceneObject> parentRef(parent), childRef(child);
    Step();
    Take();

    engine.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    Step();
    // The marked objects still get their OnFrame. Then the tree is taken down in two passes,
    // parent first in both: every OnDeactivate comes before the first OnRemove.
    EXPECT_EQ(Take(), (Calls{"parent:OnFrame", "child:OnFrame", "parent:OnDeactivate", "child:OnDeactivate", "parent:OnRemove",
                             "child:OnRemove"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    SceneObject& a = engine.CreateObject("a");
    engine::Ref<SceneObject> ref(a);
    engine.Destroy(a, 0.5f);
    // 20 frames of 1/60 s make about 0.33 s, short of the 0.5 s delay.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(ref);
    engine.time().SetScale(0);
    // 120 frames would be 2 s of real time, far past the delay, but at scale 0 they add nothing to
    // it.
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_TRUE(ref) << "frozen time holds a delayed destroy";
    engine.time().SetScale(1);
    // 12 more frames bring the scaled total to 32/60 s, about 0.53 s, which is past the delay.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefToComponentTestsFalseAfterDestroy) {
    SceneObject& a = engine.CreateObject("a");
    engine::Ref<Recorder> r(a.Add<Recorder>(journal));
    // A handle to the base made from the one to the derived type must go false along with it.
    engine::Ref<engine::Component> asBase = r;
    ASSERT_TRUE(r);
    // Removes the component alone; the object stays and can still be asked for it.
    engine.Destroy(*r);
    Step();
    EXPECT_FALSE(r);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(a.Get<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ConstructionScopeWakesTheWholeTreeTogether) {
    {
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("root");
        root.Add<Recorder>(journal);
        SceneObject& off = engine.CreateObject("off", &root);
        off.Add<Recorder>(journal);
        off.Activate(false);
        SceneObject& leaf = engine.CreateObject("leaf", &root);
        leaf.Add<Recorder>(journal);
        // Inside the scope even active objects get no calls.
        EXPECT_TRUE(journal.empty());
    }
    // The tree wakes in scene order, and an object gets OnCreate and OnActivate together before
    // the next one has its turn. "off" was switched off inside the scope and gets neither.
    EXPECT_EQ(Take(), (Calls{"root:OnCreate", "root:OnActivate", "leaf:OnCreate", "leaf:OnActivate"}));
}

TEST_F(LifecycleTest, OnBuiltReachesInactiveObjectsOnceBeforeTheTreeWakes) {
    SceneObject* off = nullptr;
    {
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("root");
        root.Add<BuildRecorder>(journal);
        off = &engine.CreateObject("off", &root);
        off->Add<BuildRecorder>(journal);
        off->Activate(false);
    }
    // Two passes: OnBuilt goes through the whole tree, inactive objects included, and only then do
    // the active ones wake. So in OnCreate a behaviour can count on the rest of the tree being
    // built.
    EXPECT_EQ(Take(), (Calls{"root:OnBuilt", "off:OnBuilt", "root:OnCreate", "root:OnActivate"}));
    off->Activate(true);
    EXPECT_EQ(Take(), (Calls{"off:OnCreate", "off:OnActivate"})) << "built once only";

    off->Activate(false);
    // Drops the OnDeactivate of the first recorder, so the next entry can only come from the
    // second.
    Take();
    // Outside a scope OnBuilt comes from within Add. The object is inactive, so no OnCreate
    // follows.
    off->Add<BuildRecorder>(journal);
    EXPECT_EQ(Take(), (Calls{"off:OnBuilt"})) << "added on its own, it is built at once";
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoads) {
    // The object in "One" is not marked to be kept, so it is the counterpart to `keeper`: it must
    // go when "Two" loads.
    engine.scenes().Register("One", [this](Engine& e) { e.CreateObject("local").Add<Recorder>(journal); });
    engine.scenes().Register("Two", [](Engine&) {});
    SceneObject& keeper = engine.CreateObject("keeper");
    engine.KeepAcrossScenes(keeper);
    engine.scenes().Load("One");
    // Each load is given a frame before its result is looked at.
    Step();
    ASSERT_NE(engine.FindByPath("local"), nullptr);
    engine.scenes().Load("Two");
    Step();
    EXPECT_EQ(engine.FindByPath("local"), nullptr);
    EXPECT_NE(engine.FindByPath("keeper"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
}

TEST_F(LifecycleTest, FindByTagSeesOnlyActiveObjects) {
    SceneObject& a = engine.CreateObject("a");
    a.SetTag("Player");
    SceneObject& b = engine.CreateObject("b");
    b.SetTag("Enemy");
    SceneObject& c = engine.CreateObject("c", &b);
    c.SetTag("Enemy");
    EXPECT_EQ(engine.FindByTag("Player"), &a);
    EXPECT_EQ(engine.FindAllByTag("Enemy").size(), 2u);
    // Only `b` is switched off, but `c` is its child and so counts as inactive too: both leave the
    // answer.
    b.Activate(false);
    EXPECT_TRUE(engine.FindAllByTag("Enemy").empty());
    a.Activate(false);
    EXPECT_EQ(engine.FindByTag("Player"), nullptr);
}

// The tag lists are kept between questions: whatever changes the tree or a tag shows in the
// next answer, in scene order.
TEST_F(LifecycleTest, TagQueriesFollowEveryChangeToTheTree) {
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    SceneObject& c = engine.CreateObject("c", &a);
    for (SceneObject* o : {&a, &b, &c}) o->SetTag("Enemy");
    // The names are joined in the order of the answer, so one string checks both which objects are
    // found and their order.
    auto names = [&] {
        std::string out;
        for (const SceneObject* o : engine.FindAllByTag("Enemy")) out += o->name();
        return out;
    };
    // Scene order is depth first: `a`, then its child `c`, then the root `b`, although `b` was
    // created before `c`.
    EXPECT_EQ(names(), "acb");
    SceneObject& d = engine.CreateObject("d", &a);
    d.SetTag("Enemy");
    EXPECT_EQ(names(), "acdb");
    // Moves `d` ahead of `c` among the children of `a`, with no tag changed.
    d.MoveToSiblingIndex(0);
    EXPECT_EQ(names(), "adcb");
    // `c` now comes after `b`, being its child.
    c.SetParent(&b);
    EXPECT_EQ(names(), "adbc");
    // Takes `d` out of the answer along with `a`, as its child.
    a.Activate(false);
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(engine.FindByTag("Enemy"), &b);
    a.Activate(true);
    // Taking the tag from `b` leaves its child `c` in the answer, now straight after `d`.
    b.SetTag("Untagged");
    EXPECT_EQ(names(), "adc");
    // Takes `d` with it; `c` stays because it moved under `b` earlier.
    engine.DestroyAtOnce(a);
    EXPECT_EQ(names(), "c");
    engine.DestroyAtOnce(b);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(engine.FindByTag("Enemy"), nullptr);
    // Each tag's list follows the objects that carry it, however deep they sit.
    SceneObject& holder = engine.CreateObject("holder");
    // Two levels down, below objects without the tag: destroying `holder` must still take `e` out
    // of the list and leave the "Player" list as it was.
    SceneObject& e = engine.CreateObject("e", &engine.CreateObject("inner", &holder));
    e.SetTag("Enemy");
    SceneObject& p = engine.CreateObject("p");
    p.SetTag("Player");
    EXPECT_EQ(names(), "e");
    EXPECT_EQ(engine.FindByTag("Player"), &p);
    engine.DestroyAtOnce(holder);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(engine.FindByTag("Player"), &p);
    // One change of tag has to show in two answers: `p` joins the "Enemy" list and leaves the
    // "Player" one.
    p.SetTag("Enemy");
    EXPECT_EQ(names(), "p");
    EXPECT_EQ(engine.FindByTag("Player"), nullptr);
}

// Looking components up by type remembers, per concrete type, whether it is one: asked
// again and again, from objects with other mixes, the answers stay those of a dynamic_cast.
TEST_F(LifecycleTest, ComponentsAreFoundByTheirTypeAndTheirBasesEveryTime) {
    // A component that is no Behaviour, so that asking for the two bases gives different counts on
    // the same object: one and two.
    struct Plain : engine::Component {};
    SceneObject& first = engine.CreateObject("first");
    first.Add<Plain>();
    auto& built = first.Add<BuildRecorder>(journal);
    SceneObject& second = engine.CreateObject("second");
    auto& plain = second.Add<Recorder>(journal);
    // The second round asks the same questions again, when answers may already be remembered from
    // the first. BuildRecorder and Recorder are asked of both objects, so an answer carried over
    // from one mix to the other would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first.Get<BuildRecorder>(), &built);
        EXPECT_EQ(first.Get<Recorder>(), &built);
        EXPECT_EQ(first.GetAll<engine::Behaviour>().size(), 1u);
        EXPECT_EQ(first.GetAll<engine::Component>().size(), 2u);
        EXPECT_EQ(second.Get<BuildRecorder>(), nullptr);
        EXPECT_EQ(second.Get<Recorder>(), &plain);
    }
}

TEST_F(LifecycleTest, ChildrenKeepTheirOrderAndFollowTheirParent) {
    SceneObject& parent = engine.CreateObject("parent");
    for (const char* n : {"x", "y", "z"}) engine.CreateObject(n, &parent);
    EXPECT_EQ(parent.child(0).name(), "x");
    EXPECT_EQ(parent.child(2).name(), "z");
    EXPECT_EQ(parent.FindByPath("y"), &parent.child(1));

    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    SceneObject& x = parent.child(0);
    // The parent stands at x = 10, turned 90 degrees about Y, which turns the local (0, 0, 1) into
    // the world's (1, 0, 0). The child therefore ends up at (11, 0, 0).
    x.transform().SetLocalPosition({0, 0, 1});
    const glm::vec3 world = x.transform().position();
    EXPECT_NEAR(world.x, 11, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    const glm::vec3 fwd = parent.transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-5) << "a quarter turn about up points forward along +X";

    // The local position has to be worked out anew here, or the child would jump to (0, 0, 1).
    x.SetParent(nullptr);
    EXPECT_NEAR(x.transform().position().x, 11, 1e-5) << "world position stays when unparented";
    EXPECT_EQ(parent.childCount(), 2u);
}

TEST_F(LifecycleTest, LookAtPointsForwardAtTheTarget) {
    SceneObject& a = engine.CreateObject("a");
    a.transform().SetPosition({1, 2, 3});
    // From (1, 2, 3) to (1, 2, -7) is (0, 0, -10), so forward becomes (0, 0, -1) and up can stay
    // +Y.
    a.transform().LookAt({1, 2, -7});
    const glm::vec3 f = a.transform().forward();
    EXPECT_NEAR(f.z, -1, 1e-5);
    EXPECT_NEAR(a.transform().up().y, 1, 1e-5);
    // Forward lies along the axis of this turn, so the roll changes up and leaves forward alone.
    a.transform().Rotate({0, 0, 1}, 90, engine::Space::World);
    EXPECT_NEAR(a.transform().forward().z, -1, 1e-5) << "rolling about the world Z axis keeps facing -Z";
}

// The scope also holds back changes to behaviours that were live before it began: OnDeactivate for
// "old" comes when the scope closes, after the new object has woken.
TEST_F(LifecycleTest, DisablingALiveBehaviourDuringConstructionTakesEffectWhenItEnds) {
    SceneObject& old = engine.CreateObject("old");
    auto& r = old.Add<Recorder>(journal);
    Take();
    {
        Engine::ConstructionScope scope(engine);
        engine.CreateObject("new").Add<Recorder>(journal);
        r.SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Calls{"new:OnCreate", "new:OnActivate", "old:OnDeactivate"}));
    EXPECT_FALSE(r.live());
}

}  // namespace

namespace {

// Behaviours without a hook leave its phase; the ones that stay must keep getting every
// call while the others come and go around them.
class Quiet : public engine::Behaviour {};
// Has the late hook alone, so any other call it caused would show up as a surplus journal entry.
class LateOnly : public engine::Behaviour {
public:
    explicit LateOnly(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnLateFrame() override { journal_.push_back(name() + ":OnLateFrame"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(LifecycleTest, BehavioursKeepTheirHooksWhileOthersLeaveAndGo) {
    SceneObject& quietA = engine.CreateObject("quietA");
    quietA.Add<Quiet>();
    engine.CreateObject("rec").Add<Recorder>(journal);
    engine.CreateObject("quietB").Add<Quiet>();
    engine.CreateObject("late").Add<LateOnly>(journal);
    Take();
    Step();
    // OnLateFrame comes after the OnFrame calls, and the two quiet behaviours leave no trace.
    EXPECT_EQ(Take(), (Calls{"rec:OnBegin", "rec:OnFrame", "late:OnLateFrame"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"rec:OnFrame", "late:OnLateFrame"}));

    // `quietA` goes only at the end of the coming frame, so that frame runs with one behaviour
    // leaving and another arriving. The three frames after it run without `quietA`.
    engine.Destroy(quietA);
    engine.CreateObject("rec2").Add<Recorder>(journal);
    Take();
    Step();
    // The newcomer's OnBegin comes before any OnFrame of this frame, even that of the older "rec".
    EXPECT_EQ(Take(), (Calls{"rec2:OnBegin", "rec:OnFrame", "rec2:OnFrame", "late:OnLateFrame"}));
    for (int i = 0; i < 3; ++i) Step();
    // Three frames with "rec", "rec2" and "late" called once in each make nine.
    EXPECT_EQ(Take().size(), 9u) << "three calls a frame, no more and no fewer";
}

// Systems run in their declared frame order, whatever order they were first asked for in.
class OrderedSystem : public engine::EngineSystem {
public:
    OrderedSystem(std::vector<std::string>& journal, const char* name, engine::SystemOrder order)
        : journal_(journal), name_(name), order_(order) {}
    engine::SystemOrder order() const override { return order_; }
    void OnAfterRoutines() override { journal_.push_back(name_); }

private:
    std::vector<std::string>& journal_;
    const char* name_;
    engine::SystemOrder order_;
};
// The engine builds a system from an Engine& alone, so the journal comes in through a static
// pointer. The constructor dereferences it, so it has to be set before the system is first asked
// for.
struct LateSystem : OrderedSystem {
    explicit LateSystem(Engine&) : OrderedSystem(*journal, "late", engine::SystemOrder::Services) {}
    static inline std::vector<std::string>* journal = nullptr;
};
struct EarlySystem : OrderedSystem {
    explicit EarlySystem(Engine&) : OrderedSystem(*journal, "early", engine::SystemOrder::Physics) {}
    static inline std::vector<std::string>* journal = nullptr;
};

TEST_F(LifecycleTest, SystemsRunInTheirDeclaredOrder) {
    LateSystem::journal = EarlySystem::journal = &journal;
    // Asked for in the opposite of the expected order, so running them in order of creation would
    // fail the test.
    engine.System<LateSystem>();
    engine.System<EarlySystem>();
    Step();
    EXPECT_EQ(Take(), (Calls{"early", "late"}));
}

}  // namespace
