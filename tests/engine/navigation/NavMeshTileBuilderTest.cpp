/*
 * Checks how collider shapes become geometry, how geometry becomes mesh tiles and how a whole
 * build behaves at its limits. Shapes go into a NavMeshGeometry as solid boxes or as triangles,
 * and a NavMeshTileBuilder cuts single tiles out of it, which the tests compare byte by byte. The
 * last tests go through an engine's NavMesh instead, asking what is walkable in and on boxes and
 * which settings are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshTileBuilder.h"
#include "engine/navigation/SupportNavigationScene.h"
#include "engine/physics/ColliderShape.h"

namespace {

using engine::ColliderShape;
using engine::NavMeshGeometry;
using engine::NavMeshTileBuilder;
using Outcome = NavMeshTileBuilder::Outcome;

// Takes the full size and halves it for the shape. The default rotation is the identity, as
// glm::quat takes w first.
ColliderShape Box(glm::vec3 at, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    ColliderShape s;
    s.position = at;
    s.halfExtents = size / 2.0f;
    s.rotation = rotation;
    return s;
}

// A floor with crates lower than an agent (so no room is left inside them either way), none
// of their faces on a cell edge of the grid below.
std::vector<ColliderShape> CrateYard() {
    // The floor's top is at y 0, and the first crate reaches from there to 1.2. The slab's
    // underside is at 2.65, which leaves room to walk beneath it.
    return {Box({0.03f, -0.5f, 0.07f}, {30.3f, 1, 30.17f}), Box({2.13f, 0.6f, 3.41f}, {1.37f, 1.2f, 2.29f}),
            Box({-6.61f, 0.45f, 1.17f}, {3.11f, 0.9f, 0.83f}), Box({7.9f, 0.7f, -8.3f}, {2.07f, 1.4f, 5.13f}),
            Box({-0.4f, 2.8f, -3.6f}, {4.33f, 0.3f, 4.1f})};  // a slab overhead
}

struct Grid {
    // Just outside the yard's lowest corner: the floor begins at x -15.12 and y -1, while the
    // slab's top at 2.95 stays below maxY.
    glm::vec3 origin{-15.43f, -1.1f, -15.38f};
    float maxY = 5;
};

std::vector<NavMeshTileBuilder::Result> BuildGrid(const NavMeshGeometry& geometry, int tiles) {
    const Grid grid;
    NavMeshTileBuilder builder(geometry, {}, grid.origin, grid.origin.y, grid.maxY);
    std::vector<NavMeshTileBuilder::Result> out;
    for (int z = 0; z < tiles; ++z) {
        // Stored row by row, so in a grid of 2 by 2 tile 3 is x 1, z 1.
        for (int x = 0; x < tiles; ++x) out.push_back(builder.Build(x, z));
    }
    return out;
}

bool SameBytes(const engine::NavMeshTileData& a, const engine::NavMeshTileData& b) {
    // The sizes are compared first, since std::equal reads as many bytes from b as a has.
    return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

TEST(NavMeshGeometryTest, BoxesTurnedOnlyByQuarterTurnsStayBoxesOthersBecomeFaces) {
    NavMeshGeometry g;
    g.Add(Box({1, 2, 3}, {2, 4, 6}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
    ASSERT_EQ(g.boxes.size(), 1u);
    EXPECT_TRUE(g.triangles.empty());
    // The box is 2 by 6 on the ground and the turn makes it 6 by 2, so x runs from 1 - 3 = -2 and
    // z up to 3 + 1 = 4.
    EXPECT_NEAR(g.boxes[0].min.x, 1 - 3, 1e-5f) << "a quarter turn swaps its x and z sizes";
    EXPECT_NEAR(g.boxes[0].max.z, 3 + 1, 1e-5f);
    g.Add(Box({0, 0, 0}, {1, 1, 1}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0))));
    ColliderShape ball;
    ball.kind = ColliderShape::Kind::Sphere;
    g.Add(ball);
    // Flat in x, so there is no solid to fill and it is kept as faces.
    g.Add(Box({5, 1, 5}, {0, 2, 3}));  // a wall with no thickness
    EXPECT_EQ(g.boxes.size(), 1u);
    // One box has 12 triangles of 3 corners, 36 in all; the turned box, the ball and the flat wall
    // together must give more.
    EXPECT_GT(g.triangles.size(), 12u * 3);
    // The bounds cover boxes and faces alike, and here the first box sets both: x from -2, y up to
    // 2 + 2 = 4.
    EXPECT_NEAR(g.min.x, -2, 1e-5f);
    EXPECT_NEAR(g.max.y, 4, 1e-5f);
}

TEST(NavMeshTileBuilderTest, BoxesFilledAsSolidsGiveTheSameTilesAsTheirFaces) {
    NavMeshGeometry solids, faces;
    for (const ColliderShape& s : CrateYard()) {
        solids.Add(s);
        // Cuts even an upright box into faces, so both geometries describe the same yard in two
        // ways.
        faces.AddSurface(s);
    }
    // Without this check the comparison could pass with both sides made of faces.
    ASSERT_EQ(solids.boxes.size(), CrateYard().size());
    ASSERT_TRUE(faces.boxes.empty());
    const auto filled = BuildGrid(solids, 2);
    const auto cut = BuildGrid(faces, 2);
    for (std::size_t i = 0; i < filled.size(); ++i) {
        ASSERT_EQ(filled[i].outcome, Outcome::Built) << "tile " << i;
        ASSERT_EQ(cut[i].outcome, Outcome::Built) << "tile " << i;
        EXPECT_TRUE(SameBytes(filled[i].data, cut[i].data)) << "tile " << i;
    }
}

TEST(NavMeshTileBuilderTest, ABuilderUsedForManyTilesBuildsEachAsAFreshOneWould) {
    NavMeshGeometry g;
    for (const ColliderShape& s : CrateYard()) g.Add(s);
    const Grid grid;
    NavMeshTileBuilder reused(g, {}, grid.origin, grid.origin.y, grid.maxY);
    const auto first = reused.Build(0, 0);
    const auto second = reused.Build(1, 1);
    // Building the first tile again shows anything left over from the second, just as the fresh
    // builder shows anything the first left in the second.
    const auto again = reused.Build(0, 0);
    NavMeshTileBuilder fresh(g, {}, grid.origin, grid.origin.y, grid.maxY);
    const auto secondFresh = fresh.Build(1, 1);
    ASSERT_EQ(first.outcome, Outcome::Built);
    EXPECT_TRUE(SameBytes(first.data, again.data));
    EXPECT_TRUE(SameBytes(second.data, secondFresh.data));
    // Rules out that the comparisons above pass merely because every tile comes out alike.
    EXPECT_FALSE(SameBytes(first.data, second.data));
    EXPECT_TRUE(first.data.Intact());
    EXPECT_EQ(second.data.tileX(), 1);
    EXPECT_EQ(second.data.tileZ(), 1);
}

TEST(NavMeshTileBuilderTest, TilesWithNothingToStandOnAreEmptyNotFailed) {
    NavMeshGeometry g;
    g.Add(Box({0, 0, 0}, {10, 1, 10}));
    g.Add(Box({40, 1.5f, 40}, {0.3f, 3, 0.3f}));  // a pole: too thin to stand on
    NavMeshTileBuilder builder(g, {}, {-5.25f, -0.6f, -5.25f}, -0.6f, 5);
    struct Case {
        int x, z;
        Outcome outcome;
    } cases[] = {{0, 0, Outcome::Built}, {1, 1, Outcome::Empty}, {2, 2, Outcome::Empty}, {3, 3, Outcome::Empty}};
    for (const Case& c : cases) {
        const auto result = builder.Build(c.x, c.z);
        EXPECT_EQ(result.outcome, c.outcome) << c.x << "," << c.z;
        // Data comes with a built tile and with no other outcome. An empty tile is a normal
        // result, so it gives no failure text either.
        EXPECT_EQ(result.data.empty(), c.outcome != Outcome::Built);
        EXPECT_TRUE(result.failure.empty());
    }
}

TEST(NavMeshBuildTest, NothingIsWalkableInsideATallCrate) {
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    navigation_test::StaticBox(engine, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    navigation_test::StaticBox(engine, "Crate", {3.1f, 2, 2.9f}, {7, 4, 7});  // room for an agent inside
    ASSERT_TRUE(navigation.Build());
    glm::vec3 onMesh;
    // The crate's sides are 3.5 from its centre, so a reach of 1.5 cannot find the floor outside;
    // an answer would have to come from within.
    EXPECT_FALSE(navigation.NearestPoint({3.1f, 0, 2.9f}, 1.5f, onMesh)) << onMesh.x << " " << onMesh.y;
    // The crate is 4 high and stands on the floor, so its top lies at y 4.
    ASSERT_TRUE(navigation.NearestPoint({3.1f, 4, 2.9f}, 0.5f, onMesh));
    EXPECT_NEAR(onMesh.y, 4, 0.15f) << "its top is";
}

// What a level picture shades: every walkable polygon, the floor's and a platform's, at the
// height it lies.
TEST(NavMeshBuildTest, WalkablePolygonsLieOnTheFloorAndOnAPlatform) {
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    navigation_test::StaticBox(engine, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    navigation_test::StaticBox(engine, "Platform", {8, 1, 8}, {8, 2, 8});
    const auto polygons = navigation.WalkablePolygons();  // built on the way
    ASSERT_FALSE(polygons.empty());
    bool floor = false, platform = false;
    for (const auto& polygon : polygons) {
        ASSERT_GE(polygon.size(), 3u);
        for (const glm::vec3& corner : polygon) {
            floor = floor || std::abs(corner.y) < 0.2f;
            // The platform is 8 wide around x 8 and z 8 with its top at y 2. The height alone
            // would not tie a corner to it, so the place is checked too.
            platform = platform || (std::abs(corner.y - 2) < 0.2f && std::abs(corner.x - 8) < 4 && std::abs(corner.z - 8) < 4);
        }
    }
    EXPECT_TRUE(floor);
    EXPECT_TRUE(platform);
}

TEST(NavMeshBuildTest, SettingsThatCannotCutAMeshAreRefusedWithAReason) {
    struct Case {
        const char* what;
        void (*spoil)(engine::NavMeshBuildSettings&);
    } cases[] = {
        {"cell size 0", [](engine::NavMeshBuildSettings& s) { s.cellSize = 0; }},
        {"cell height below 0", [](engine::NavMeshBuildSettings& s) { s.cellHeight = -0.1f; }},
        {"agent height 0", [](engine::NavMeshBuildSettings& s) { s.agentHeight = 0; }},
        {"radius not a number", [](engine::NavMeshBuildSettings& s) { s.agentRadius = std::nanf(""); }},
        {"slope past upright", [](engine::NavMeshBuildSettings& s) { s.agentMaxSlope = 95; }},
        {"tile of 2 cells", [](engine::NavMeshBuildSettings& s) { s.tileCells = 2; }},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        engine::NavMesh& navigation = engine.System<engine::NavMesh>();
        navigation_test::BuildYard(engine);
        // The yard builds with the default settings, and each case gets a new engine, so one
        // spoilt value at a time is the reason for the refusal.
        c.spoil(navigation.settings);
        EXPECT_FALSE(navigation.Build()) << c.what;
        EXPECT_FALSE(navigation.hasMesh()) << c.what;
        EXPECT_TRUE(engine.log().Contains("cannot build with these settings")) << c.what;
    }
}

}  // namespace
