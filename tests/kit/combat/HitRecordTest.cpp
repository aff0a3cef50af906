/*
 * Pins down the layout of a hit record and the numbering of hit types. The first test builds one
 * record and reads back each field; the second walks a table of types, comparing the number and
 * the melee answer of each.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "kit/combat/HitRecord.h"

namespace {

using kit::HitType;

TEST(HitRecordTest, ConstructorTakesTheSevenFieldsInOrder) {
    engine::Engine engine;
    auto& attacker = engine.CreateObject("attacker");
    auto& target = engine.CreateObject("target");
    // Damage and delay are both floats, and attacker and target both objects, so swapped arguments
    // would compile; distinct values make a swap show.
    const kit::HitRecord hit({1, 2, 3}, {0, 1, 0}, 7.5f, &attacker, &target, HitType::Sniper, 0.25f);
    EXPECT_EQ(hit.Position, glm::vec3(1, 2, 3));
    EXPECT_EQ(hit.Normal, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(hit.Damage, 7.5f);
    EXPECT_EQ(hit.Attacker.get(), &attacker);
    EXPECT_EQ(hit.Target.get(), &target);
    EXPECT_EQ(hit.Type, HitType::Sniper);
    EXPECT_FLOAT_EQ(hit.ReactionDelay, 0.25f);
}

TEST(HitRecordTest, TypesKeepTheirNumbersAndMeleeIsFourToNine) {
    struct Case {
        HitType type;
        int number;
        bool melee;
    };
    const Case cases[] = {
        {HitType::Pistol, 0, false},     {HitType::Rifle, 1, false},      {HitType::Shotgun, 2, false},
        {HitType::Sniper, 3, false},     {HitType::Fist, 4, true},        {HitType::Machete, 5, true},
        {HitType::PistolMelee, 6, true}, {HitType::RifleMelee, 7, true},  {HitType::ShotgunMelee, 8, true},
        {HitType::SniperMelee, 9, true}, {HitType::Explosion, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.number);
        EXPECT_EQ(kit::IsMelee(c.type), c.melee) << "type " << c.number;
    }
    // 11 and -1 belong to no listed type. Both must be refused, so the melee test needs a lower
    // and an upper bound.
    EXPECT_FALSE(kit::IsMelee(static_cast<HitType>(11)));
    EXPECT_FALSE(kit::IsMelee(static_cast<HitType>(-1)));
}

}  // namespace
