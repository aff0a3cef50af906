#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Writes every lifecycle call it gets into a shared journal as "name:Call".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { journal_.push_back(name() + ":" + call); }
    std::vector<std::string>& journal_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void Step() { engine.Step(1.0f / 60.0f); }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // before the engine: its teardown still writes here
    Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject& a = engine.CreateGameObject("a");
    a.AddComponent<Recorder>(journal);
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"a:Update"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenAndStartWaitsForActivity) {
    GameObject& parent = engine.CreateGameObject("parent");
    parent.SetActive(false);
    GameObject& child = engine.CreateGameObject("child", &parent);
    child.AddComponent<Recorder>(journal);
    Step();
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no calls, not even Awake";

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"child:Awake", "child:OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"child:OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "Start waits until the behaviour is live";

    parent.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"child:OnEnable", "child:Start", "child:Update"})) << "Awake runs once only";
}

TEST_F(LifecycleTest, ChildInactiveItselfStaysOffWhenParentActivates) {
    GameObject& parent = engine.CreateGameObject("parent");
    GameObject& child = engine.CreateGameObject("child", &parent);
    child.AddComponent<Recorder>(journal);
    child.SetActive(false);
    Take();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, DisablingTheBehaviourSkipsUpdatesButKeepsAwake) {
    GameObject& a = engine.CreateGameObject("a");
    auto& r = a.AddComponent<Recorder>(journal);
    Step();
    Take();
    r.SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Calls{"a:OnDisable"}));
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Update"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    GameObject& parent = engine.CreateGameObject("parent");
    parent.AddComponent<Recorder>(journal);
    GameObject& child = engine.CreateGameObject("child", &parent);
    child.AddComponent<Recorder>(journal);
    engine::Ref<GameObject> parentRef(parent), childRef(child);
    Step();
    Take();

    engine.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    Step();
    EXPECT_EQ(Take(), (Calls{"parent:Update", "child:Update", "parent:OnDisable", "child:OnDisable",
                             "parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject& a = engine.CreateGameObject("a");
    engine::Ref<GameObject> ref(a);
    engine.Destroy(a, 0.5f);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(ref);
    engine.time().SetScale(0);
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_TRUE(ref) << "frozen time holds a delayed destroy";
    engine.time().SetScale(1);
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefToComponentTestsFalseAfterDestroy) {
    GameObject& a = engine.CreateGameObject("a");
    engine::Ref<Recorder> r(a.AddComponent<Recorder>(journal));
    engine::Ref<engine::Component> asBase = r;
    ASSERT_TRUE(r);
    engine.Destroy(*r);
    Step();
    EXPECT_FALSE(r);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ConstructionScopeWakesTheWholeTreeTogether) {
    {
        Engine::ConstructionScope scope(engine);
        GameObject& root = engine.CreateGameObject("root");
        root.AddComponent<Recorder>(journal);
        GameObject& off = engine.CreateGameObject("off", &root);
        off.AddComponent<Recorder>(journal);
        off.SetActive(false);
        GameObject& leaf = engine.CreateGameObject("leaf", &root);
        leaf.AddComponent<Recorder>(journal);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(Take(), (Calls{"root:Awake", "root:OnEnable", "leaf:Awake", "leaf:OnEnable"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoads) {
    engine.scenes().Register("One", [this](Engine& e) { e.CreateGameObject("local").AddComponent<Recorder>(journal); });
    engine.scenes().Register("Two", [](Engine&) {});
    GameObject& keeper = engine.CreateGameObject("keeper");
    engine.DontDestroyOnLoad(keeper);
    engine.scenes().LoadScene("One");
    Step();
    ASSERT_NE(engine.Find("local"), nullptr);
    engine.scenes().LoadScene("Two");
    Step();
    EXPECT_EQ(engine.Find("local"), nullptr);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
}

TEST_F(LifecycleTest, FindByTagSeesOnlyActiveObjects) {
    GameObject& a = engine.CreateGameObject("a");
    a.SetTag("Player");
    GameObject& b = engine.CreateGameObject("b");
    b.SetTag("Enemy");
    GameObject& c = engine.CreateGameObject("c", &b);
    c.SetTag("Enemy");
    EXPECT_EQ(engine.FindWithTag("Player"), &a);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Enemy").size(), 2u);
    b.SetActive(false);
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Enemy").empty());
    a.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, ChildrenKeepTheirOrderAndFollowTheirParent) {
    GameObject& parent = engine.CreateGameObject("parent");
    for (const char* n : {"x", "y", "z"}) engine.CreateGameObject(n, &parent);
    EXPECT_EQ(parent.GetChild(0).name(), "x");
    EXPECT_EQ(parent.GetChild(2).name(), "z");
    EXPECT_EQ(parent.Find("y"), &parent.GetChild(1));

    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& x = parent.GetChild(0);
    x.transform().SetLocalPosition({0, 0, 1});
    const glm::vec3 world = x.transform().position();
    EXPECT_NEAR(world.x, 11, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    const glm::vec3 fwd = parent.transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-5) << "a quarter turn about up points forward along +X";

    x.SetParent(nullptr);
    EXPECT_NEAR(x.transform().position().x, 11, 1e-5) << "world position stays when unparented";
    EXPECT_EQ(parent.childCount(), 2u);
}

TEST_F(LifecycleTest, LookAtPointsForwardAtTheTarget) {
    GameObject& a = engine.CreateGameObject("a");
    a.transform().SetPosition({1, 2, 3});
    a.transform().LookAt({1, 2, -7});
    const glm::vec3 f = a.transform().forward();
    EXPECT_NEAR(f.z, -1, 1e-5);
    EXPECT_NEAR(a.transform().up().y, 1, 1e-5);
    a.transform().Rotate({0, 0, 1}, 90, engine::Space::World);
    EXPECT_NEAR(a.transform().forward().z, -1, 1e-5) << "rolling about the world Z axis keeps facing -Z";
}

TEST_F(LifecycleTest, DisablingALiveBehaviourDuringConstructionTakesEffectWhenItEnds) {
    GameObject& old = engine.CreateGameObject("old");
    auto& r = old.AddComponent<Recorder>(journal);
    Take();
    {
        Engine::ConstructionScope scope(engine);
        engine.CreateGameObject("new").AddComponent<Recorder>(journal);
        r.SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Calls{"new:Awake", "new:OnEnable", "old:OnDisable"}));
    EXPECT_FALSE(r.isActiveAndEnabled());
}

}  // namespace
