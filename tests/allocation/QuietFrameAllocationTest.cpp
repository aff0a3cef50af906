#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"

namespace {

constexpr float kFrame = 0.02f;

engine::SceneObject& Box(engine::Engine& e, const char* name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    engine::Engine::ConstructionScope scope(e);
    o.Add<engine::BoxCollider>().size = size;
    return o;
}

// A scene going about its business with nothing coming or going: agents walking between
// two posts, a lift that moves and rests by turns, scenery shifted now and then, a crate at
// rest. Once the first frames have sized every buffer, a frame allocates nothing.
TEST(QuietFrameAllocation, SteadyFramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer builds keep Bullet on the system allocator";
#endif
    engine::Engine e;
    Box(e, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    Box(e, "Wall", {0, 1, 0}, {1, 2, 12});
    engine::SceneObject& scenery = Box(e, "Sign", {8, 3, 8}, {1, 1, 0.2f});
    engine::SceneObject& lift = Box(e, "Lift", {-8, 0.5f, -8}, {2, 0.2f, 2});
    lift.Add<engine::PhysicsBody>().kinematic = true;
    Box(e, "Crate", {5, 0.5f, -5}, {1, 1, 1}).Add<engine::PhysicsBody>().mass = 10;
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& o = e.CreateObject("Walker");
        o.transform().SetPosition({-15.0f, 0, -6.0f + 4.0f * static_cast<float>(i)});
        agents.push_back(&o.Add<engine::NavAgent>());
    }
    int frame = 0;
    auto step = [&] {
        ++frame;
        for (engine::NavAgent* a : agents) {
            if (!a->hasPath()) a->SetDestination(a->transform().position().x < 0 ? glm::vec3(15, 0, 0) : glm::vec3(-15, 0, 0));
        }
        // The lift rises and falls for half a second, then rests for as long.
        if ((frame / 25) % 2 == 0) {
            glm::vec3 p = lift.transform().position();
            p.y = 0.5f + 0.5f * static_cast<float>(frame % 50) / 25.0f;
            lift.transform().SetPosition(p);
        }
        if (frame % 40 == 0) scenery.transform().SetPosition({8, 3, 8.0f + static_cast<float>(frame % 80) / 40.0f});
        e.Step(kFrame);
    };
    for (int i = 0; i < 500; ++i) step();
    const std::uint64_t before = bench::HeapAllocations();
    for (int i = 0; i < 500; ++i) step();
    EXPECT_EQ(bench::HeapAllocations() - before, 0u);
    for (engine::NavAgent* a : agents) EXPECT_TRUE(a->onMesh());
}

}  // namespace
