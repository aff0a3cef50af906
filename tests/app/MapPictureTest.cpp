/*
 * Draws a small picture, writes it as a PNG and reads pixels back to see that shapes and text land
 * where asked. It also gathers a LevelMap, once from an engine with no scene, where the error text
 * is the result, and once from the shipped first chapter, where the raised outlines must stay
 * within known bounds.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include "app/GameSetup.h"
#include "app/map/LevelMap.h"
#include "app/map/MapPicture.h"
#include "engine/core/Engine.h"
#include "game/profile/PlayerProfile.h"
#include "support/TempFolder.h"

namespace {

// Reads back a written picture: the pixel at (x, y) as 0..255 RGB.
struct Png {
    // Asking for 3 channels gives three bytes a pixel whatever the file holds; channels still
    // reports the file's own count.
    explicit Png(const std::filesystem::path& file) { data = stbi_load(file.c_str(), &width, &height, &channels, 3); }
    ~Png() { stbi_image_free(data); }
    std::array<int, 3> At(int x, int y) const {
        // Rows are packed from the top without padding: in a 200 wide picture, (30, 20) starts at
        // byte (20 * 200 + 30) * 3 = 12090. Nothing checks the range, so x and y must lie inside
        // the picture.
        const unsigned char* p = data + (y * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    unsigned char* data = nullptr;
    int width = 0, height = 0, channels = 0;
};

TEST(MapPictureTest, ShapesAndTextLandWhereTheyAreDrawn) {
    testing_support::TempFolder folder;
    app::MapPicture picture(200, 100, engine::Color::Black());
    picture.FillPolygon({{10, 10}, {60, 10}, {60, 40}, {10, 40}}, engine::Color::Red());
    picture.FillCircle({150, 50}, 20, engine::Color::Green());
    ASSERT_TRUE(picture.Text({10, 60}, "C1", 24, engine::Color::White())) << "DejaVu Sans is part of the set-up";
    const auto file = folder.path() / "map.png";
    ASSERT_EQ(picture.WritePng(file), "");

    Png png(file);
    ASSERT_NE(png.data, nullptr);
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(png.At(30, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(png.At(150, 50), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(png.At(100, 20), (std::array<int, 3>{0, 0, 0}));
    int lit = 0;
    // The box lies below the red rectangle, which ends at y 40, and left of the circle, which
    // starts at x 130, so only the white label can raise red here.
    for (int y = 60; y < 90; ++y)
        for (int x = 10; x < 50; ++x) lit += png.At(x, y)[0] > 128;
    EXPECT_GT(lit, 40) << "the label's glyphs are drawn";
}

TEST(MapPictureTest, ASceneWithoutLevelsSaysSo) {
    engine::Engine engine;
    std::string error;
    app::LevelMap::Gather(engine, 0, error);
    EXPECT_EQ(error, "the scene has no level controller with its levels");
}

// The old plaza's terrace is shaded as raised ground, reached by its stair; the tops of the
// buildings, walkable for the mesh but out of reach, are not.
TEST(MapPictureTest, RaisedGroundIsTheWalkableHeightAPlayerCanReach) {
    engine::Engine engine;
    app::GameSetupOptions setup;
    setup.contentDir = std::filesystem::path(SC_SOURCE_DIR) / "content";
    setup.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, setup), "");
    game::PlayerProfile profile(engine.settings());
    profile.SetChapter(0);
    profile.SetLevelNo(0);
    engine.scenes().Load("GameplayChapter01");
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    std::string error;
    const app::LevelMap map = app::LevelMap::Gather(engine, 0, error);
    ASSERT_EQ(error, "");
    // The loop below would pass on an empty list, so at least one outline is required first.
    ASSERT_FALSE(map.raised().empty());
    for (const auto& outline : map.raised()) {
        for (const glm::vec2 p : outline.points) {
            EXPECT_TRUE(p.x >= 7.5f && p.x <= 40.5f && p.y >= 60.5f && p.y <= 74.5f) << p.x << ", " << p.y;
        }
    }
}

}  // namespace
