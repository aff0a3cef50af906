/*
 * Tests the data prepared for drawing, without opening a window: primitive meshes, batches of
 * shapes with the frame's lighting, the sun's shadow matrix and particle batches. The batch tests
 * fill an engine with objects, build a batch from it and read the resulting groups and lights. The
 * mesh and shadow tests call static functions and check the geometry they return. Expected values
 * are worked out by hand from the inputs set in each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/ShapeBatch.h"
#include "app/window/ParticleBatch.h"
#include "app/window/ShadowMap.h"
#include "app/window/ShapeMeshes.h"
#include "engine/core/Engine.h"
#include "engine/rendering/GlowLight.h"
#include "engine/rendering/ParticleWorld.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/SceneLighting.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/ShapeRenderer.h"

namespace {

using desktop::MeshData;
using desktop::ShapeBatch;
using desktop::ShapeMeshes;
using engine::PrimitiveShape;

// One row of the parameterised mesh test: a primitive and the two corners its vertices must reach
// exactly.
struct ShapeSize {
    PrimitiveShape shape;
    glm::vec3 min, max;
};

class ShapeMeshesTest : public ::testing::TestWithParam<ShapeSize> {};

// Checks the mesh in two passes: over the vertices for extent and unit normals, then over the
// triangles for winding.
TEST_P(ShapeMeshesTest, HasTheDocumentedSizeAndFacesOutward) {
    const ShapeSize& c = GetParam();
    const MeshData mesh = ShapeMeshes::Build(c.shape);
    // The triangle loop below reads three indices at a time, and normals are looked up by the same
    // index as positions, so both conditions must hold before going on.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    // The bounds start inside out, so the first vertex sets both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        lo = glm::min(lo, mesh.positions[i]);
        hi = glm::max(hi, mesh.positions[i]);
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1, 1e-4f);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << "axis " << a;
    }
    // Every triangle's winding agrees with its normals, so back faces can be culled.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                        c3 = mesh.positions[mesh.indices[t + 2]];
        // By the right-hand rule the cross product points to the side from which a, b, c3 run
        // counter-clockwise. Swapping two indices of a triangle would flip it.
        const glm::vec3 face = glm::cross(b - a, c3 - a);
        // A triangle with next to no area has no dependable direction to compare.
        if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole
        // The sum of the three vertex normals stands for the triangle's outward side. It needs no
        // normalising, since only the sign of the dot product is tested.
        const glm::vec3 normal =
            mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3;
    }
}

// Extents in local units: box and sphere are 1 across, capsule and cylinder 1 across and 2 tall,
// and the plane is 10 by 10 with no thickness.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshesTest,
                         ::testing::Values(ShapeSize{PrimitiveShape::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           ShapeSize{PrimitiveShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           ShapeSize{PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeSize{PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeSize{PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}}));

// Builds small scenes for the batch tests. GoogleTest makes a new fixture for each test, so every
// one starts with its own engine and no shapes left from another.
class ShapeBatchTest : public ::testing::Test {
protected:
    engine::Engine engine;

    // The position is local, so under a parent it is an offset from that parent. The kind and tint
    // are set while the construction scope is still open; it closes on return.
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
    // Each call makes a new batch from the scene as it is now, seen from a default view pose. A
    // batch built earlier does not show later changes to the scene.
    ShapeBatch Built() {
        ShapeBatch batch;
        batch.Build(engine.System<engine::Rendering>(), desktop::ViewPose{}, 0);
        return batch;
    }
};

TEST_F(ShapeBatchTest, GroupsLiveShapesByKindWithTheirPlaces) {
    engine::SceneObject& squad = engine.CreateObject("Squad");
    // The parent stands at x = 10 and its box at local x = 1, so the box must be drawn at x = 11.
    squad.transform().SetPosition({10, 0, 0});
    Shape(PrimitiveShape::Box, engine::Color::Red(), {1, 0, 0}, &squad);
    Shape(PrimitiveShape::Box, engine::Color::Red());
    Shape(PrimitiveShape::Sphere, engine::Color::Green());
    Shape(PrimitiveShape::Capsule, engine::Color::White()).object().Activate(false);

    const ShapeBatch batch = Built();
    // Two boxes and one sphere; the deactivated capsule is not counted.
    EXPECT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch.group(PrimitiveShape::Box).opaque.size(), 2u);
    EXPECT_EQ(batch.group(PrimitiveShape::Sphere).opaque.size(), 1u);
    EXPECT_TRUE(batch.group(PrimitiveShape::Capsule).opaque.empty()) << "an inactive shape is not drawn";
    bool followsParent = false;
    // Column 3 of a glm matrix holds the translation. Either box may come first in the group, so
    // the test searches for the one at x = 11.
    for (const auto& instance : batch.group(PrimitiveShape::Box).opaque)
        followsParent = followsParent || std::abs(instance.model[3].x - 11) < 1e-4f;
    EXPECT_TRUE(followsParent) << "a child is drawn where its parent puts it";
}

TEST_F(ShapeBatchTest, ColourIsTheMaterialTimesTheTintAndEmissionGlows) {
    auto glowing = std::make_shared<engine::Material>();
    // With the tint (1, 0.5, 1) set below, the product is 0.5 * 1 = 0.5 in red and 1 * 0.5 = 0.5
    // in green, so each factor shows in one channel.
    glowing->SetColor({0.5f, 1, 1, 1});
    glowing->SetColor(engine::Material::kEmissionColor, {0.2f, 0.1f, 0, 1});
    auto flat = std::make_shared<engine::Material>(engine::Shader::Find("Flat"));
    // The two materials go on different primitives so that each instance can be read from a group
    // of its own.
    Shape(PrimitiveShape::Box, {1, 0.5f, 1, 1}).SetSharedMaterial(glowing);
    Shape(PrimitiveShape::Sphere, engine::Color::White()).SetSharedMaterial(flat);

    const ShapeBatch batch = Built();
    const auto& lit = batch.group(PrimitiveShape::Box).opaque.at(0);
    EXPECT_FLOAT_EQ(lit.color.x, 0.5f);
    EXPECT_FLOAT_EQ(lit.color.y, 0.5f);
    // The first three parts of emission are the material's glow, which the tint leaves alone; the
    // fourth says whether the shape is lit.
    EXPECT_FLOAT_EQ(lit.emission.x, 0.2f);
    EXPECT_FLOAT_EQ(lit.emission.y, 0.1f);
    EXPECT_FLOAT_EQ(lit.emission.w, 1.0f) << "Standard is lit";
    EXPECT_FLOAT_EQ(batch.group(PrimitiveShape::Sphere).opaque.at(0).emission.w, 0.0f) << "Flat shows its colour as it is";
}

// An alpha of 0.45 puts a sphere in the transparent list, and an alpha of 0 puts it in neither
// list.
TEST_F(ShapeBatchTest, SeeThroughShapesAreKeptApartAndInvisibleOnesLeftOut) {
    Shape(PrimitiveShape::Sphere, {0.4f, 0.9f, 0.3f, 0.45f});
    Shape(PrimitiveShape::Sphere, {1, 1, 1, 0});
    const ShapeBatch batch = Built();
    EXPECT_TRUE(batch.group(PrimitiveShape::Sphere).opaque.empty());
    EXPECT_EQ(batch.group(PrimitiveShape::Sphere).transparent.size(), 1u);
}

}  // namespace

namespace {

using desktop::FrameLighting;

TEST(FrameLightingTest, WithoutSceneLightingTheSkyAndFogAreTheBackground) {
    // With no scene lighting, the colour passed in is used for both the horizon and the fog.
    const FrameLighting plain = FrameLighting::From(nullptr, {0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(plain.skyHorizon, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(plain.fogColor, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(plain.sunUp());
}

TEST_F(ShapeBatchTest, TheScenesLightingAndTheNearestGlowLightsAreTheFramesLight) {
    engine::SceneObject& night = engine.CreateObject("Night");
    {
        engine::Engine::ConstructionScope scope(engine);
        auto& lighting = night.Add<engine::SceneLighting>();
        lighting.sunElevation = -10;
        lighting.fogColor = {0.1f, 0.1f, 0.2f, 1};
        lighting.glow = 2;
    }
    // Twelve lamps in a row along +x; the camera at x = 0 sees the eight nearest.
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& lamp = engine.CreateObject("Lamp");
        lamp.transform().SetPosition({static_cast<float>(i) * 5.0f, 4, 0});
        engine::Engine::ConstructionScope scope(engine);
        auto& light = lamp.Add<engine::GlowLight>();
        light.color = {1, 0.5f, 0, 1};
        light.range = 5;
    }
    const ShapeBatch batch = Built();
    const FrameLighting& frame = batch.lighting();
    EXPECT_FALSE(frame.sunUp()) << "the sun is down at night";
    EXPECT_EQ(frame.fogColor, glm::vec3(0.1f, 0.1f, 0.2f));
    // The count must be full before the loop, or too few lights would pass unnoticed.
    ASSERT_EQ(frame.lightCount, FrameLighting::kMaxLights);
    const float dark = frame.darkness();
    EXPECT_GT(dark, 0.5f) << "a night with no sun is dark";
    for (std::size_t i = 0; i < frame.lightCount; ++i) {
        // The ninth lamp stands at x = 40, so a light there or beyond would mean a nearer one was
        // passed over.
        EXPECT_LT(frame.lights[i].position.x, 40.0f) << "one of the nearest";
        // The lamp colour (1, 0.5, 0) times the glow of 2 is (2, 1, 0), which is then scaled by
        // the frame's darkness.
        EXPECT_EQ(frame.lights[i].color, glm::vec3(2, 1, 0) * dark) << "the scene's glow brightens lamps, as much as it is dark";
    }
    // By day the same lamps' pools are lost in the sun: none is shaded.
    night.Get<engine::SceneLighting>()->sunElevation = 50;
    // Needs a new batch, since the one above still holds the night's lighting.
    EXPECT_EQ(Built().lighting().lightCount, 0u);
}

}  // namespace

namespace {

// Takes a world point into the light's clip space; a point inside the sun's picture has every
// coordinate between -1 and 1.
glm::vec3 InSunView(const glm::mat4& m, glm::vec3 p) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
}

// The sun's picture covers the ground around and ahead of the camera, from any side the
// sun shines, and moves in whole texels so shadow edges do not crawl as the camera walks.
TEST(ShadowMapTest, TheSunsPictureCoversTheViewAndMovesInWholeTexels) {
    const glm::vec3 camera(103.3f, 2.5f, -40.7f), forward(0, 0, 1);
    // The first sun stands straight overhead, where its direction is parallel to the world's up
    // axis and a view matrix built from that axis would break down. The last one is low and to the
    // side.
    for (const glm::vec3 sun :
         {glm::vec3(0, 1, 0), glm::normalize(glm::vec3(-0.4f, 0.8f, -0.35f)), glm::normalize(glm::vec3(1, 0.3f, 0))}) {
        const glm::mat4 m = desktop::ShadowMap::LightMatrix(camera, forward, sun);
        // The camera is 2.5 above the ground, so an offset of -2.5 in y is a ground point: below
        // the camera, 20 ahead, and off to one side. The last point is 8.5 up and 25 ahead.
        for (const glm::vec3 offset :
             {glm::vec3(0, -2.5f, 0), glm::vec3(0, -2.5f, 20), glm::vec3(-12, -2.5f, 8), glm::vec3(5, 6, 25)}) {
            const glm::vec3 p = InSunView(m, camera + offset);
            for (int a = 0; a < 3; ++a) EXPECT_LT(std::abs(p[a]), 1.0f) << "axis " << a;
        }
    }
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.35f));
    const glm::mat4 before = desktop::ShadowMap::LightMatrix(camera, forward, sun);
    const glm::mat4 after = desktop::ShadowMap::LightMatrix(camera + glm::vec3(0.37f, 0, 0.11f), forward, sun);
    // The same fixed world point is projected before and after the camera's small step, so any
    // difference comes from the sun's picture having moved.
    const glm::vec3 a = InSunView(before, {100, 0, -30}), b = InSunView(after, {100, 0, -30});
    // The picture is 2 wide in these coordinates and kSize texels wide, so one unit is half of
    // kSize. If kSize were 1000, a shift of 0.004 would be 2 texels.
    const float texels = static_cast<float>(desktop::ShadowMap::kSize) / 2.0f;
    // Only x and y lie on the texel grid; depth is free to change by any amount.
    for (int axis = 0; axis < 2; ++axis) {
        const float moved = (b[axis] - a[axis]) * texels;
        // The small tolerance allows for float rounding in the two matrices.
        EXPECT_NEAR(moved, std::round(moved), 2e-2f) << "axis " << axis;
    }
}

}  // namespace

namespace {

TEST(ParticleBatchTest, GlowingParticlesAreDrawnApartAndSparksStreakBackAlongTheirMotion) {
    engine::Engine engine;
    engine::ParticleWorld& world = engine.System<engine::ParticleWorld>();
    engine::Particle smoke;
    // Start and end colours are equal, so the particle's age has no say in what is drawn.
    smoke.startColor = smoke.endColor = {0.5f, 0.5f, 0.5f, 0.8f};
    world.Emit(smoke);
    engine::Particle spark = smoke;
    spark.look = engine::ParticleLook::Spark;
    spark.velocity = {0, 0, 10};
    spark.stretch = 0.05f;
    world.Emit(spark);
    engine::Particle gone = smoke;
    // Both ends are set to zero alpha, so the particle is invisible for its whole life.
    gone.startColor.a = gone.endColor.a = 0;
    world.Emit(gone);
    desktop::ParticleBatch batch;
    batch.Build(world);
    ASSERT_EQ(batch.covering().size(), 1u) << "an invisible particle is left out";
    ASSERT_EQ(batch.glowing().size(), 1u);
    // The streak points against the motion and is velocity times stretch long: 10 * 0.05 = 0.5,
    // hence -0.5 along z.
    EXPECT_EQ(glm::vec3(batch.glowing()[0].axis), glm::vec3(0, 0, -0.5f));
    EXPECT_EQ(batch.glowing()[0].axis.w, 1.0f) << "a streak";
}

}  // namespace
