/*
 * Checks that a built navigation mesh is stored in a folder, read back on the next load and built
 * again when it no longer fits or cannot be read. Each GameRun is one start of the game on a given
 * folder, and runs share nothing but the files there. Tests let one run store a mesh, change the
 * geometry, the settings or the file, then start another run and compare its tiles, its log and
 * the file left behind. The last test looks only at how scene names become file names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshCacheKey.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/SupportNavigationScene.h"
#include "engine/core/Scenes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// One run of the game: an engine whose navigation keeps its meshes in `folder`, with the
// yard loaded as a scene.
struct GameRun {
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();

    explicit GameRun(const fs::path& folder, void (*build)(engine::Engine&) = navigation_test::BuildYard) {
        // Set before the scene loads, so that the load already looks for a stored mesh there.
        navigation.SetCacheFolder(folder);
        engine.scenes().Register("Yard", build);
        engine.scenes().Load("Yard");
        engine.Step(1.0f / 60);
    }
    bool fromCache() const { return navigation.world().meshFromCache(); }

    // Every tile's data, in the mesh's order.
    std::vector<Bytes> Tiles() const {
        std::vector<Bytes> tiles;
        const dtNavMesh* mesh = navigation.world().mesh();
        // getMaxTiles is the number of slots, not of tiles in use; a slot without a header is
        // empty. With no mesh the list stays empty.
        for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
            const dtMeshTile* t = mesh->getTile(i);
            if (t->header) tiles.emplace_back(t->data, t->data + t->dataSize);
        }
        return tiles;
    }
};

// The same scene name with other geometry, so the stored file is found but does not fit.
void BuildYardWithWallMoved(engine::Engine& e) {
    navigation_test::BuildYard(e);
    e.FindByPath("Wall")->transform().SetPosition({3, 1, 0});
}

Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Asks a cache of its own, so the tests follow its naming rule instead of repeating it. The name
// has to be the one GameRun registers.
fs::path StoredFile(const fs::path& folder) {
    engine::NavMeshCache cache;
    cache.SetFolder(folder);
    return cache.FileFor("Yard");
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
};

TEST_F(NavMeshCacheTest, ASecondLoadReadsTheStoredMeshAndItIsTheSameMesh) {
    GameRun first(folder.path());
    ASSERT_TRUE(first.navigation.hasMesh());
    EXPECT_FALSE(first.fromCache());
    ASSERT_TRUE(fs::exists(StoredFile(folder.path())));
    GameRun second(folder.path());
    EXPECT_TRUE(second.fromCache());
    // Compared byte by byte, so a mesh that only behaves alike would not pass.
    EXPECT_EQ(second.Tiles(), first.Tiles());
    const glm::vec3 held = second.navigation.MoveAlongSurface({-3, 0, 0}, {3, 0, 0});
    EXPECT_EQ(held, first.navigation.MoveAlongSurface({-3, 0, 0}, {3, 0, 0}));
    EXPECT_LE(held.x, -0.95f);
}

TEST_F(NavMeshCacheTest, OtherGeometryOrSettingsAreBuiltAndReplaceTheStoredMesh) {
    { GameRun first(folder.path()); }
    {
        // The run before has ended by now, and its stored mesh is all that is left of it.
        GameRun moved(folder.path(), BuildYardWithWallMoved);
        EXPECT_FALSE(moved.fromCache()) << "the wall moved";
        glm::vec3 onMesh;
        EXPECT_TRUE(moved.navigation.NearestPoint({0, 0, 0}, 0.3f, onMesh)) << "where the wall was is floor now";
        EXPECT_FALSE(moved.engine.log().Contains("navigation:")) << "an out-of-date mesh is no problem to report";
    }
    GameRun again(folder.path(), BuildYardWithWallMoved);
    // The moved yard's run replaced the stored mesh with its own, so the same yard now finds one
    // that fits.
    EXPECT_TRUE(again.fromCache());
    // The geometry stays the same here, so the radius alone must make the stored mesh unfit.
    again.navigation.settings.agentRadius = 0.3f;
    ASSERT_TRUE(again.navigation.Build());
    EXPECT_FALSE(again.navigation.world().meshFromCache()) << "cut for another agent";
}

TEST_F(NavMeshCacheTest, DamagedOrForeignFilesAreRebuiltNeverLoaded) {
    Bytes good;
    std::vector<Bytes> goodTiles;
    {
        GameRun first(folder.path());
        goodTiles = first.Tiles();
        good = ReadFile(StoredFile(folder.path()));
    }
    // Makes sure the offsets used below fall inside the file: from 201 bytes on, the byte 100 from
    // the end lies past the 48-byte header.
    ASSERT_GT(good.size(), 200u);
    // The cases rely on this layout: 8 bytes that tell whose file it is, the tile count at 12, the
    // checksum in the header's last 8 bytes, then the tiles. A change to the stored format has to
    // be followed here.
    constexpr std::size_t kHeader = 48;
    struct Case {
        const char* what;
        Bytes (*spoil)(Bytes);
    } cases[] = {
        {"empty", [](Bytes) { return Bytes{}; }},
        {"cut short", [](Bytes b) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }},
        {"one bit of a tile flipped",
         [](Bytes b) {
             // Lies among the tiles, which the checksum covers.
             b[b.size() - 100] ^= 0x10;
             return b;
         }},
        {"one bit of the header flipped",
         [](Bytes b) {
             // Byte 39, the last one before the checksum begins at 40.
             b[kHeader - 9] ^= 0x01;
             return b;
         }},
        {"a tile count of four billion",
         [](Bytes b) {
             // Four bytes of 0xff read as 4294967295, far more tiles than a file of this size
             // could hold.
             std::fill(b.begin() + 12, b.begin() + 16, 0xff);
             return b;
         }},
        {"another program's file",
         [](Bytes b) {
             std::fill(b.begin(), b.begin() + 8, 'x');
             return b;
         }},
        {"garbage after it",
         [](Bytes b) {
             b.insert(b.end(), 64, 0xab);
             return b;
         }},
        {"a tile that does not hang together, checksum and all",
         [](Bytes b) {
             // The first tile's polygon count, then the checksum made to match.
             std::int32_t polys;
             // Skips the header and the 4 bytes in front of the first tile, whose data begins with
             // its dtMeshHeader. The count is copied out and back with memcpy, so the offset need
             // not be aligned.
             const std::size_t at = kHeader + 4 + offsetof(dtMeshHeader, polyCount);
             std::memcpy(&polys, b.data() + at, 4);
             polys += 1000;
             std::memcpy(b.data() + at, &polys, 4);
             // With the sum right again the file passes that check, and only a look at the tile
             // itself can turn it down.
             const std::uint64_t sum = engine::HashBytes(b.data() + kHeader, b.size() - kHeader);
             std::memcpy(b.data() + kHeader - 8, &sum, 8);
             return b;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bytes, so damage does not add up from one to the next.
        WriteFile(StoredFile(folder.path()), c.spoil(good));
        {
            GameRun run(folder.path());
            EXPECT_FALSE(run.fromCache()) << c.what;
            EXPECT_EQ(run.Tiles(), goodTiles) << c.what;
            EXPECT_TRUE(run.engine.log().Contains("building the mesh again")) << c.what;
        }
        // Read after the run has ended. It can equal the first file only because the same yard
        // builds to the same bytes.
        EXPECT_EQ(ReadFile(StoredFile(folder.path())), good) << c.what << ": stored again, whole";
    }
}

// A pipe under the file's name used to hold the start up for good, waiting for a writer.
TEST_F(NavMeshCacheTest, WhatIsNoRegularFileIsNeverOpenedButBuiltAgain) {
    Bytes good;
    {
        GameRun first(folder.path());
        good = ReadFile(StoredFile(folder.path()));
    }
    const fs::path file = StoredFile(folder.path());
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    {
        GameRun run(folder.path());
        EXPECT_FALSE(run.fromCache());
        EXPECT_TRUE(run.navigation.hasMesh());
        EXPECT_TRUE(run.engine.log().Contains("is not a regular file; building the mesh again"));
    }
    EXPECT_TRUE(fs::is_regular_file(file)) << "the built mesh took the pipe's place";
    EXPECT_EQ(ReadFile(file), good);

    fs::remove(file);
    // A folder under the file's name is no regular file either; the run must still get its mesh
    // and say why it built one.
    fs::create_directory(file);
    GameRun folderInTheWay(folder.path());
    EXPECT_TRUE(folderInTheWay.navigation.hasMesh());
    EXPECT_TRUE(folderInTheWay.engine.log().Contains("is not a regular file; building the mesh again"));
}

TEST_F(NavMeshCacheTest, AnEmptyFolderStoresNothingAndAnUnwritableOneOnlyWarns) {
    {
        GameRun off("");
        EXPECT_TRUE(off.navigation.hasMesh());
        EXPECT_FALSE(off.fromCache());
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
    // Nothing can be created beneath a plain file, whatever rights the tests run with, so storing
    // is sure to fail.
    const fs::path notAFolder = folder.Write("file", "not a folder");
    GameRun blocked(notAFolder);
    EXPECT_TRUE(blocked.navigation.hasMesh());
    EXPECT_TRUE(blocked.engine.log().Contains("the mesh is built but not stored"));
}

TEST_F(NavMeshCacheTest, NavigationKeepsItsMeshesInTheEnginesCacheFolder) {
    engine::EngineOptions options;
    options.cacheFolder = folder.path();
    // The folder is given with the engine's options here, not through SetCacheFolder as in
    // GameRun.
    engine::Engine engine(std::move(options));
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    EXPECT_EQ(navigation.cacheFolder(), folder.path());
    navigation_test::BuildYard(engine);
    ASSERT_TRUE(navigation.Build());
    engine::NavMeshCache cache;
    cache.SetFolder(folder.path());
    EXPECT_TRUE(fs::exists(cache.FileFor(""))) << "built outside any scene, it is stored all the same";
    EXPECT_TRUE(engine::Engine().System<engine::NavMesh>().cacheFolder().empty()) << "an engine given none keeps none";
}

TEST(NavMeshCacheFileTest, SceneNamesGiveFilesInsideTheFolderAndDistinctOnes) {
    engine::NavMeshCache cache;
    cache.SetFolder("/cache");
    // Steps to a parent, separators of both kinds, an absolute path and no name at all: none may
    // lead out of the navmesh folder or add folders below it.
    for (const char* scene : {"../../etc/passwd", "Levels/Chapter 1/Level 3", "", "/abs", "A\\B"}) {
        const fs::path file = cache.FileFor(scene);
        EXPECT_EQ(file.parent_path(), fs::path("/cache/navmesh")) << scene;
        EXPECT_EQ(file.filename().string().find(".."), std::string::npos) << scene;
    }
    // Merely turning slashes into underscores would give both scenes one file, and each would keep
    // replacing the other's mesh.
    EXPECT_NE(cache.FileFor("A/B"), cache.FileFor("A_B"));
    // Without the same file for the same name, a second load would never find what the first
    // stored.
    EXPECT_EQ(cache.FileFor("Level1"), cache.FileFor("Level1"));
}

}  // namespace
