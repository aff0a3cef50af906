#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

class Marker : public engine::Behaviour {};
class Tag : public engine::Component {};

// Making and destroying an object costs its own pieces and nothing per handle: the object,
// its two components and the list that holds them (growing to one, then two). Handles to
// them, however many, allocate nothing: they are slots in the engine's table. Nor does the
// frame that begins them: the engine's own lists keep their room.
TEST(ObjectLifeAllocation, AnObjectsLifeAllocatesItsPiecesAndNothingForItsHandles) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer builds count their own allocations";
#endif
    engine::Engine engine;
    std::vector<engine::Ref<engine::Component>> handles;
    handles.reserve(64);
    const auto life = [&] {
        engine::SceneObject& object = engine.CreateObject("shot");
        handles.emplace_back(object.Add<Marker>());
        handles.emplace_back(object.Add<Tag>());
        for (int i = 0; i < 8; ++i) handles.push_back(handles[handles.size() - 2]);
        engine.DestroyAtOnce(object);
        handles.clear();
        engine.Step(1.0f / 60);
    };
    // The engine's own lists take their room (each pair that trades places, both of them).
    life();
    life();
    const std::uint64_t before = bench::HeapAllocations();
    for (int i = 0; i < 10; ++i) life();
    EXPECT_EQ(bench::HeapAllocations() - before, 10u * (1 + 2 + 2));
}

}  // namespace
