/*
 * Plays a level from a temporary copy of the content while a ContentWatch observes that copy, then
 * edits files under the running game. A good edit must reload the scene with the player where it
 * stood; a broken one must leave the game playing and show the problem on screen and in the log.
 * Each round goes the same way: write a file, call Look to have it checked, then run Frames before
 * reading the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/bot/PlayerSeat.h"
#include "app/watch/ContentWatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "support/ScreenTaps.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";

// A file that cannot be opened gives an empty string, which Edit then reports as text not found.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// The first level of chapter 1 played from a copy of the content, with the copy watched.
class ContentWatchTest : public ::testing::Test {
protected:
    // The order matters: the copy exists before the engine is set up from it, and the watch comes
    // last, once the level runs and its objective is dismissed. Failures are EXPECTs because
    // ASSERT cannot return from a constructor.
    ContentWatchTest() {
        fs::copy(kContent, content, fs::copy_options::recursive);
        app::GameSetupOptions options;
        options.contentDir = content;
        options.headless = true;
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        game::PlayerProfile profile(engine.settings());
        profile.SetChapter(0);
        profile.SetLevelNo(0);
        // Switched on before the scene loads; the test searches the kept lines for the broken
        // file's name.
        engine.log().SetKeepLines(true);
        engine.scenes().Load("GameplayChapter01");
        test_support::Frames(engine, 3);
        test_support::TapWhenFree(engine, "LevelCanvas/ObjectivePanel/OkButton");
        watch.emplace(engine, content, SC_PROGRAM);
    }
    // The check runs as a program of its own (the game binary's `validate`).
    void Look() {
        watch->LookNow();
        // Waiting for the check keeps the tests independent of how long that program takes.
        watch->WaitForCheck();
    }
    // Gives the watch its turn ahead of each engine step, which the plain frame helper used in the
    // constructor does not. At 60 steps a second, 200 frames are about 3.3 seconds of game time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            watch->BeforeFrame();
            engine.Step(1.0f / 60);
        }
    }
    // Looked up afresh on each call; do not hold the reference across a reload, which reads the
    // scene again.
    kit::CharacterMotor& Player() {
        kit::CharacterInput* seat = app::PlayerSeat();
        EXPECT_NE(seat, nullptr);
        return *seat->Get<kit::CharacterMotor>();
    }
    // Replaces the first occurrence only, as raw text, so the spacing must match the file exactly.
    void Edit(const std::string& from, const std::string& to) {
        const fs::path file = content / "scenes" / "GameplayChapter01.json";
        std::string text = Read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(file, text.replace(at, from.size(), to));
    }

    // Members are destroyed from the bottom up: the watch goes before the engine it was given, and
    // the engine before the folder it was set up from.
    testing_support::TempFolder folder;
    const fs::path content = folder.path() / "content";
    engine::Engine engine;
    std::optional<app::ContentWatch> watch;  // from the copy as it stands once the level runs
};

TEST_F(ContentWatchTest, AChangedLevelReloadsInPlaceAndABrokenFileKeepsTheLastGoodOne) {
    // The player walks on and turns; then the designer renames the plaza's arcade.
    const glm::vec3 start = Player().transform().position();
    Player().transform().SetPosition(start + glm::vec3(1, 0, 8));
    Player().AddLook({30, 0});
    Frames(2);
    // Taken after the two frames, so it includes whatever movement they caused.
    const glm::vec3 stood = Player().transform().position();
    const glm::vec3 looked = Player().viewRotation() * glm::vec3(0, 0, 1);
    Edit("\"name\": \"Arcade\"", "\"name\": \"Colonnade\"");
    Look();
    Frames(200);  // the objective types itself out first
    EXPECT_EQ(watch->reloads(), 1);
    EXPECT_TRUE(watch->problems().empty());
    EXPECT_NE(engine.FindByPath("Levels/Level1/Walls/Colonnade"), nullptr) << "the scene was read again";
    EXPECT_NEAR(glm::distance(Player().transform().position(), stood), 0, 0.3f) << "the player stands where it stood";
    // For unit vectors, 0.99 allows about 8 degrees; a view 30 degrees off would give only 0.87.
    EXPECT_GT(glm::dot(Player().viewRotation() * glm::vec3(0, 0, 1), looked), 0.99f) << "and looks where it looked";
    EXPECT_FALSE(engine.FindByPath("LevelCanvas/ObjectivePanel")) << "the objective was waved away";
    EXPECT_EQ(game::GameManager::levelNo(engine), 0);

    // A template that no longer reads: nothing reloads, the problem is on screen and in the log.
    const fs::path drone = content / "templates" / "Drone.json";
    const std::string good = Read(drone);
    // Half of a JSON object lacks its closing brace, so it cannot parse.
    Write(drone, good.substr(0, good.size() / 2));
    Look();
    Frames(3);
    EXPECT_EQ(watch->reloads(), 1);
    // Has to stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(watch->problems().empty());
    EXPECT_NE(watch->problems().front().find("Drone.json"), std::string::npos) << watch->problems().front();
    const engine::SceneObject* shown = engine.FindByPath("ContentWatch/Problems/Text");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->Get<engine::Text>()->text.find("Drone.json"), std::string::npos);
    bool logged = false;
    for (const auto& line : engine.log().lines()) logged = logged || line.text.find("Drone.json") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_NE(engine.FindByPath("Levels/Level1/Walls/Colonnade"), nullptr) << "the last good version plays on";

    // Mended: it loads, and the problems leave the screen.
    Write(drone, good);
    Look();
    Frames(5);
    // The count adds up over the test: one for the rename, one for the mended template, though its
    // text equals what was loaded before the break.
    EXPECT_EQ(watch->reloads(), 2);
    EXPECT_TRUE(watch->problems().empty());
    EXPECT_EQ(engine.FindByPath("ContentWatch/Problems/Text"), nullptr);
}

// The watch is created after the copy is made, so the copying itself must not count as a change.
TEST_F(ContentWatchTest, NothingChangedNothingReloads) {
    Look();
    Frames(60);
    EXPECT_EQ(watch->reloads(), 0);
    EXPECT_TRUE(watch->problems().empty());
}

}  // namespace
