#include <gtest/gtest.h>

#include "kit/SupportKitScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/weapons/Grenade.h"

namespace {

class GrenadeTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    kit::Grenade& PlaceGrenade(glm::vec3 at) {
        engine::Engine::ConstructionScope scope(engine);
        auto& object = engine.CreateGameObject("grenade");
        object.transform().SetPosition(at);
        object.AddComponent<engine::SphereCollider>().radius = 0.1f;
        object.AddComponent<engine::Rigidbody>().useGravity = false;
        auto& grenade = object.AddComponent<kit::Grenade>();
        grenade.fuse = 1.0f;
        grenade.radius = 5;
        grenade.damage = 80;
        return grenade;
    }
};

TEST_F(GrenadeTest, ExplosionHitsEachObjectInRangeOnceWhenTheFuseRunsOut) {
    auto& thrower = engine.CreateGameObject("thrower");
    auto& near = MakeBox("near", "Enemy", {3, 0, 0});
    auto& child = MakeBox("second collider", "Head", {3, 1, 0});
    child.SetParent(&near);
    // Both colliders on one object: one hit.
    auto& twoColliders = MakeBox("two colliders", "Enemy", {0, 0, 3});
    twoColliders.AddComponent<engine::SphereCollider>();
    auto& far = MakeBox("far", "Enemy", {9, 0, 0});
    auto& nearLog = near.AddComponent<kit_test::HitLog>();
    auto& twoLog = twoColliders.AddComponent<kit_test::HitLog>();
    auto& farLog = far.AddComponent<kit_test::HitLog>();

    kit::Grenade& grenade = PlaceGrenade({0, 0, 0});
    grenade.Throw(thrower, glm::vec3(0));
    engine::Ref<engine::GameObject> alive(&grenade.gameObject());
    Step(40);
    EXPECT_TRUE(nearLog.hits.empty()) << "not before the fuse";
    Step(15);
    ASSERT_EQ(nearLog.hits.size(), 1u);
    EXPECT_EQ(twoLog.hits.size(), 1u);
    EXPECT_TRUE(farLog.hits.empty());
    const kit::HitRecord& hit = nearLog.hits[0];
    EXPECT_EQ(hit.Type, kit::HitType::Explosion);
    EXPECT_FLOAT_EQ(hit.Damage, 80);
    EXPECT_EQ(hit.Attacker.get(), &thrower);
    EXPECT_EQ(hit.Target.get(), &near);
    EXPECT_FALSE(alive) << "the grenade is gone";
}

TEST_F(GrenadeTest, BlastPushesLooseBodies) {
    engine::GameObject* crate = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        crate = &engine.CreateGameObject("crate");
        crate->transform().SetPosition({2, 0, 0});
        crate->AddComponent<engine::SphereCollider>();
        crate->AddComponent<engine::Rigidbody>().useGravity = false;
    }
    kit::Grenade& grenade = PlaceGrenade({0, 0, 0});
    Step();
    grenade.Explode();
    EXPECT_GT(crate->GetComponent<engine::Rigidbody>()->velocity().x, 0);
}

}  // namespace
