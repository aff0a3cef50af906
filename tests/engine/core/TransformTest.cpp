/*
 * Checks that a transform's world values agree with its parent chain after changes anywhere above
 * it, and that its move count tells when it may have moved. The first test runs a table of changes
 * over a root, an arm and a hand, and compares the kept values with a matrix multiplied up afresh.
 * The second remembers the last count seen and asks after each change whether it differs. Steps
 * build on each other in both tests, so their order matters.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace {

using engine::SceneObject;
using engine::Transform;

// The world matrix as the parent chain gives it, computed from the local values alone.
glm::mat4 ChainMatrix(const Transform& t) {
    // Scale applies first, then rotation, then translation, and the parent's matrix goes on the
    // left. An arm scaled by 2 thus puts a hand at local z 1 two units away from it.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}

void ExpectWorldFollowsTheChain(const Transform& t, const std::string& step) {
    const glm::mat4 expected = ChainMatrix(t);
    // glm keeps matrices by column, so the fourth column holds the translation.
    const glm::vec3 position(expected[3]);
    EXPECT_NEAR(glm::distance(t.position(), position), 0, 1e-4f) << step;
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::distance(t.worldMatrix()[c], expected[c]), 0, 1e-4f) << step << ", column " << c;
}

// World values are kept between reads: every kind of change above a transform reaches it,
// whether or not anything read it in between.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    engine::Engine engine;
    SceneObject& root = engine.CreateObject("root");
    SceneObject& arm = engine.CreateObject("arm", &root);
    SceneObject& hand = engine.CreateObject("hand", &arm);
    SceneObject& other = engine.CreateObject("other");
    other.transform().SetPosition({-3, 0, 2});
    // Set off from the arm, so that turning or scaling the arm shows in the hand's position too.
    hand.transform().SetLocalPosition({0, 0, 1});
    arm.transform().SetLocalPosition({1, 0, 0});
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"root moved",
         [&] {
             root.transform().SetPosition({10, 0, 0});
         }},
        {"root turned",
         [&] {
             root.transform().SetEulerAngles({0, 90, 0});
         }},
        {"arm scaled",
         [&] {
             arm.transform().SetLocalScale({2, 2, 2});
         }},
        {"root moved twice unread",
         [&] {
             // The second change comes while the values from the first are still unread, and
             // neither may get lost.
             root.transform().Translate({0, 1, 0});
             root.transform().Rotate({1, 0, 0}, 30);
         }},
        {"arm turned, root moved",
         [&] {
             arm.transform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
             root.transform().SetPosition({0, 0, 5});
         }},
        {"arm given another parent", [&] { arm.SetParent(&other, false); }},
        {"old parent moved",
         [&] {
             // The expected chain no longer runs through root, so an arm still following it would
             // differ here.
             root.transform().SetPosition({50, 0, 0});
         }},
        {"new parent moved",
         [&] {
             other.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 45);
         }},
        {"arm a root again", [&] { arm.SetParent(nullptr, false); }},
    };
    for (const auto& s : steps) {
        s.change();
        // The hand is read first, so its value must come right before anything has asked the arm
        // for its own.
        ExpectWorldFollowsTheChain(hand.transform(), s.step);
        ExpectWorldFollowsTheChain(arm.transform(), s.step);
    }
}

// The move count tells a reader (the physics world) whether to look again.
TEST(TransformTest, MoveCountChangesWhenTheTransformOrAParentMoves) {
    engine::Engine engine;
    SceneObject& root = engine.CreateObject("root");
    SceneObject& child = engine.CreateObject("child", &root);
    SceneObject& grandchild = engine.CreateObject("grandchild", &child);
    SceneObject& sibling = engine.CreateObject("sibling", &root);
    const Transform& t = grandchild.transform();
    std::uint32_t seen = t.moves();

    // Compares for difference only, then takes the current count as seen, so a second call with no
    // change between gives false.
    auto movedSinceSeen = [&] {
        const bool moved = t.moves() != seen;
        seen = t.moves();
        return moved;
    };
    EXPECT_FALSE(movedSinceSeen());
    sibling.transform().SetPosition({1, 0, 0});
    // Reading a world value must not itself count as a move.
    grandchild.transform().position();
    EXPECT_FALSE(movedSinceSeen()) << "a sibling moving moves nothing below it";
    root.transform().SetPosition({1, 2, 3});
    EXPECT_TRUE(movedSinceSeen());
    root.transform().SetPosition({2, 2, 3});  // no read in between: the subtree is marked already
    child.transform().SetLocalScale({2, 1, 1});
    EXPECT_TRUE(movedSinceSeen());
    // Reads the root alone, not what hangs below it; the next move must still reach the
    // grandchild's count.
    root.transform().position();
    root.transform().SetPosition({3, 2, 3});
    EXPECT_TRUE(movedSinceSeen()) << "a parent read since its last move marks its subtree again";
    grandchild.SetParent(&sibling);
    EXPECT_TRUE(movedSinceSeen());
    child.transform().SetPosition({9, 9, 9});
    EXPECT_FALSE(movedSinceSeen()) << "no longer its parent";
    EXPECT_FALSE(movedSinceSeen());
}

}  // namespace
