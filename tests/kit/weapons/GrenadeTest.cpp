/*
 * Checks a grenade's explosion: who is hit, how often, with what record, and how loose bodies are
 * pushed. Objects with hit logs are set at known distances from a grenade at the origin, which
 * then goes off by its fuse or by a direct Explode. The logs and the crate's velocity show the
 * outcome.
 */
#include <gtest/gtest.h>

#include "kit/SupportKitScene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/weapons/Grenade.h"

namespace {

class GrenadeTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    kit::Grenade& PlaceGrenade(glm::vec3 at) {
        // Stays open until the function returns, so collider, body and the settings below are in
        // place before construction ends.
        engine::Engine::ConstructionScope scope(engine);
        auto& object = engine.CreateObject("grenade");
        object.transform().SetPosition(at);
        object.Add<engine::SphereCollider>().radius = 0.1f;
        // Without gravity the grenade stays where it was put, which keeps the distances to the
        // targets as written.
        object.Add<engine::PhysicsBody>().gravity = false;
        auto& grenade = object.Add<kit::Grenade>();
        grenade.fuse = 1.0f;
        grenade.radius = 5;
        grenade.damage = 80;
        return grenade;
    }
};

TEST_F(GrenadeTest, ExplosionHitsEachObjectInRangeOnceWhenTheFuseRunsOut) {
    auto& thrower = engine.CreateObject("thrower");
    auto& near = MakeBox("near", "Enemy", {3, 0, 0});
    // A second collider below the same parent: the blast must not count it as another hit on near.
    auto& child = MakeBox("second collider", "Head", {3, 1, 0});
    child.SetParent(&near);
    // Both colliders on one object: one hit.
    auto& twoColliders = MakeBox("two colliders", "Enemy", {0, 0, 3});
    twoColliders.Add<engine::SphereCollider>();
    // 9 units away, outside the radius of 5.
    auto& far = MakeBox("far", "Enemy", {9, 0, 0});
    auto& nearLog = near.Add<kit_test::HitLog>();
    auto& twoLog = twoColliders.Add<kit_test::HitLog>();
    auto& farLog = far.Add<kit_test::HitLog>();

    kit::Grenade& grenade = PlaceGrenade({0, 0, 0});
    grenade.Throw(thrower, glm::vec3(0));
    engine::Ref<engine::SceneObject> alive(&grenade.object());
    // 40 frames are 0.8 s, short of the 1 s fuse; the 15 below bring it to 1.1 s.
    Step(40);
    EXPECT_TRUE(nearLog.hits.empty()) << "not before the fuse";
    Step(15);
    ASSERT_EQ(nearLog.hits.size(), 1u);
    EXPECT_EQ(twoLog.hits.size(), 1u);
    EXPECT_TRUE(farLog.hits.empty());
    const kit::HitRecord& hit = nearLog.hits[0];
    EXPECT_EQ(hit.Type, kit::HitType::Explosion);
    // Full damage, although the target is 3 units from the centre: the amount is not reduced with
    // distance.
    EXPECT_FLOAT_EQ(hit.Damage, 80);
    EXPECT_EQ(hit.Attacker.get(), &thrower);
    EXPECT_EQ(hit.Target.get(), &near);
    EXPECT_FALSE(alive) << "the grenade is gone";
}

TEST_F(GrenadeTest, BlastPushesLooseBodies) {
    engine::SceneObject* crate = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        crate = &engine.CreateObject("crate");
        crate->transform().SetPosition({2, 0, 0});
        crate->Add<engine::SphereCollider>();
        crate->Add<engine::PhysicsBody>().gravity = false;
    }
    kit::Grenade& grenade = PlaceGrenade({0, 0, 0});
    Step();
    // Called directly, so the fuse plays no part. The velocity is read with no frame in between;
    // the crate stands on the +x side, so being pushed away means a positive x.
    grenade.Explode();
    EXPECT_GT(crate->Get<engine::PhysicsBody>()->velocity().x, 0);
}

}  // namespace
