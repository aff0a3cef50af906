#include <gtest/gtest.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Journal.h"
#include "game/level/SupportLevelScene.h"
#include "kit/character/CharacterHealth.h"
#include "kit/combat/HitReceiver.h"
#include "kit/combat/HitRecord.h"

namespace {

// Grazes its target every frame, as an enemy's fire would: each hit a deal of damage, a
// hit reaction when one is due, the health bar told the new value.
class Grazer : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;

protected:
    void OnFrame() override {
        if (!target) return;
        kit::SendHit(*target, kit::HitRecord(glm::vec3(0), glm::vec3(0), 0.01f, &object(), target, kit::HitType::Rifle, 0.5f));
    }
};

// A level being played with the player under fire and nobody writing a transcript: once
// the first frames have sized every buffer, a frame allocates nothing. Journal entries
// nobody hears are never built.
TEST(LevelFrameAllocation, FramesWithDamageAllocateNothingWithoutATranscript) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer builds keep Bullet on the system allocator";
#endif
    level_test::LevelScene level;
    level.Load();
    level.StartPlaying();
    level.engine.CreateObject("Grazer").Add<Grazer>().target = level.player().object;
    ASSERT_FALSE(level.engine.System<engine::Journal>().listening());

    level.Step(300);
    const float before = level.player().health->health();
    const std::uint64_t allocations = bench::HeapAllocations();
    level.Step(300);
    EXPECT_EQ(bench::HeapAllocations() - allocations, 0u);
    EXPECT_LT(level.player().health->health(), before) << "the frames dealt damage";
}

}  // namespace
