/*
 * Checks the two stages that turn scene shapes into draw data: the mesh built for a kind of shape,
 * and the batch that sorts live shapes into instance lists by kind. The mesh test needs no engine
 * and runs once for each size listed below it. The batch tests share a fixture that owns an
 * engine: they place shapes in it, build a batch from its Rendering system and then read the
 * groups. Shapes must be complete before the batch is built, since the tests read the batch and
 * not the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/ShapeBatch.h"
#include "app/window/ShapeMeshes.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/ShapeRenderer.h"

namespace {

using desktop::MeshData;
using desktop::ShapeBatch;
using desktop::ShapeMeshes;
using engine::PrimitiveShape;

// Expected bounds of a mesh in its own space, before any transform. A capsule from y -1 to 1 is
// two units tall and one wide.
struct ShapeSize {
    PrimitiveShape shape;
    glm::vec3 min, max;
};

class ShapeMeshesTest : public ::testing::TestWithParam<ShapeSize> {};

TEST_P(ShapeMeshesTest, HasTheDocumentedSizeAndFacesOutward) {
    const ShapeSize& c = GetParam();
    const MeshData mesh = ShapeMeshes::Build(c.shape);
    // These two assertions stop the test early because the loops below rely on them: indices are
    // read in threes, and normals are looked up with position indices.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    // The bounds start inside out so that the first vertex replaces both. An empty mesh would
    // leave them at 1e9 and -1e9 and fail the size checks.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        lo = glm::min(lo, mesh.positions[i]);
        hi = glm::max(hi, mesh.positions[i]);
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1, 1e-4f);
    }
    // A round shape must have vertices exactly on its extremes. A ring of radius 0.5 with six
    // segments starting on the X axis would reach only 0.433 along Z and fail here.
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << "axis " << a;
    }
    // Every triangle's winding agrees with its normals, so back faces can be culled.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                        c3 = mesh.positions[mesh.indices[t + 2]];
        // The cross product points towards the side from which the corners run counter-clockwise:
        // (0,0,0), (1,0,0), (0,1,0) gives +Z. Its length is twice the triangle's area.
        const glm::vec3 face = glm::cross(b - a, c3 - a);
        // A triangle without area has no direction, so its dot product would be about 0 and fail
        // the strict comparison below.
        if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole
        // The sum is left unnormalised because only the sign of the dot product matters.
        const glm::vec3 normal =
            mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshesTest,
                         ::testing::Values(ShapeSize{PrimitiveShape::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           ShapeSize{PrimitiveShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           ShapeSize{PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeSize{PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeSize{PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}}));

class ShapeBatchTest : public ::testing::Test {
protected:
    engine::Engine engine;

    // The position is local: an offset when a parent is given, the world position otherwise.
    engine::ShapeRenderer& Shape(PrimitiveShape kind, engine::Color tint, glm::vec3 at = glm::vec3(0),
                                 engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = engine.CreateObject("Shape", parent);
        o.transform().SetLocalPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        auto& r = o.Add<engine::ShapeRenderer>();
        r.shape = kind;
        r.color = tint;
        return r;
    }
    ShapeBatch Built() {
        ShapeBatch batch;
        batch.Build(engine.System<engine::Rendering>());
        return batch;
    }
};

TEST_F(ShapeBatchTest, GroupsLiveShapesByKindWithTheirPlaces) {
    engine::SceneObject& squad = engine.CreateObject("Squad");
    squad.transform().SetPosition({10, 0, 0});
    Shape(PrimitiveShape::Box, engine::Color::Red(), {1, 0, 0}, &squad);
    Shape(PrimitiveShape::Box, engine::Color::Red());
    Shape(PrimitiveShape::Sphere, engine::Color::Green());
    // Switched off after it was set up, so four shapes exist but the batch must count three.
    Shape(PrimitiveShape::Capsule, engine::Color::White()).object().Activate(false);

    const ShapeBatch batch = Built();
    EXPECT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch.group(PrimitiveShape::Box).opaque.size(), 2u);
    EXPECT_EQ(batch.group(PrimitiveShape::Sphere).opaque.size(), 1u);
    EXPECT_TRUE(batch.group(PrimitiveShape::Capsule).opaque.empty()) << "an inactive shape is not drawn";
    bool followsParent = false;
    // The search leaves the order of instances open. Column 3 of the model matrix is the
    // translation, so the child must stand at x = 10 + 1 = 11.
    for (const auto& instance : batch.group(PrimitiveShape::Box).opaque)
        followsParent = followsParent || std::abs(instance.model[3].x - 11) < 1e-4f;
    EXPECT_TRUE(followsParent) << "a child is drawn where its parent puts it";
}

TEST_F(ShapeBatchTest, ColourIsTheMaterialTimesTheTintAndEmissionGlows) {
    auto glowing = std::make_shared<engine::Material>();
    glowing->SetColor({0.5f, 1, 1, 1});
    glowing->SetColor(engine::Material::kEmissionColor, {0.2f, 0.1f, 0, 1});
    auto flat = std::make_shared<engine::Material>(engine::Shader::Find("Flat"));
    // Material and tint each dim a different channel: red is 0.5 * 1 and green is 1 * 0.5. Losing
    // either factor would leave one channel at 1.
    Shape(PrimitiveShape::Box, {1, 0.5f, 1, 1}).SetSharedMaterial(glowing);
    Shape(PrimitiveShape::Sphere, engine::Color::White()).SetSharedMaterial(flat);

    const ShapeBatch batch = Built();
    const auto& lit = batch.group(PrimitiveShape::Box).opaque.at(0);
    EXPECT_FLOAT_EQ(lit.color.x, 0.5f);
    EXPECT_FLOAT_EQ(lit.color.y, 0.5f);
    EXPECT_FLOAT_EQ(lit.emission.x, 0.2f);
    EXPECT_FLOAT_EQ(lit.emission.y, 0.1f);
    // The fourth component of the emission is the lighting switch, 1 for lit and 0 for flat, while
    // the first three hold the glow.
    EXPECT_FLOAT_EQ(lit.emission.w, 1.0f) << "Standard is lit";
    EXPECT_FLOAT_EQ(batch.group(PrimitiveShape::Sphere).opaque.at(0).emission.w, 0.0f) << "Flat shows its colour as it is";
}

// Alpha picks the list: 0.45 goes to the transparent one and 0 to neither, so a count of one
// proves that the second sphere was dropped and not merely moved.
TEST_F(ShapeBatchTest, SeeThroughShapesAreKeptApartAndInvisibleOnesLeftOut) {
    Shape(PrimitiveShape::Sphere, {0.4f, 0.9f, 0.3f, 0.45f});
    Shape(PrimitiveShape::Sphere, {1, 1, 1, 0});
    const ShapeBatch batch = Built();
    EXPECT_TRUE(batch.group(PrimitiveShape::Sphere).opaque.empty());
    EXPECT_EQ(batch.group(PrimitiveShape::Sphere).transparent.size(), 1u);
}

}  // namespace
