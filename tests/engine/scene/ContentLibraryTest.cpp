/*
 * Checks that scenes load from a content folder, at once or through a background worker, and that
 * a refused one changes nothing. SceneLoads starts each test in a scene built in code and then
 * asks for broken ones; the other tests use the good fixtures or a temporary folder. In the
 * background a worker reads the files while the test steps frames; a good load then stops at
 * progress 0.9 until Activate and is built in a later Step. Error texts are compared with their
 * file and path included.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/core/Scenes.h"
#include "engine/scene/SupportSceneTypes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Engine;

std::vector<std::string> Texts(const std::vector<engine::LoadError>& errors) {
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.ToString());
    return texts;
}

// An engine in a code-built scene "Start" with one object, and the bad fixtures installed.
class SceneLoads : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.scenes().Register("Start", [](Engine& e) { e.CreateObject("Keeper"); });
        library_.Install(engine_);
        // Load takes hold in the Step that follows, so the check for Keeper has to come after
        // that.
        engine_.scenes().Load("Start");
        engine_.Step(1.0f / 60);
        ASSERT_NE(engine_.FindByPath("Keeper"), nullptr);
    }
    void ExpectStillInStart() {
        EXPECT_EQ(engine_.scenes().activeSceneName(), "Start");
        EXPECT_NE(engine_.FindByPath("Keeper"), nullptr);
        EXPECT_EQ(engine_.roots().size(), 1u);  // nothing of the refused scene was built
    }
    // Steps until the operation is done; the worker needs real time.
    void StepUntilDone(const engine::SceneLoad& op) {
        // At most 500 rounds with 2 ms of sleep each, so a stuck worker fails the test after a
        // second or so rather than hanging it.
        for (int i = 0; i < 500 && !op.done(); ++i) {
            engine_.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // When this fails it ends the helper only: the calling test goes on with its own checks
        // but counts as failed.
        ASSERT_TRUE(op.done());
    }

    engine::ContentLibrary library_{scenetest::Fixtures("bad")};
    Engine engine_;
};

const char* const kBrokenError =
    "bad/scenes/Broken.json: objects[3].components[1].fields.speed: expected a number, found the text \"fast\"";

TEST_F(SceneLoads, ARefusedSceneKeepsTheCurrentOne) {
    engine_.scenes().Load("Broken");
    engine_.Step(1.0f / 60);
    ExpectStillInStart();
    EXPECT_TRUE(engine_.log().Contains(std::string("cannot load scene \"Broken\": ") + kBrokenError));
}

TEST_F(SceneLoads, AnAsyncLoadOfABadFileFailsCleanly) {
    auto op = engine_.scenes().LoadInBackground("UsesBad");
    ASSERT_NE(op, nullptr);
    StepUntilDone(*op);
    EXPECT_TRUE(op->failed());
    // UsesBad is refused for the template it uses, and the error names the template's file, not
    // the scene's.
    EXPECT_EQ(op->error(),
              "bad/templates/Bad.json: objects[0].components[0].fields.volume: SceneTestProbe has no "
              "field \"volume\"");
    ExpectStillInStart();
}

TEST_F(SceneLoads, NamesOutsideTheContentFolderAreNoScenes) {
    // The library adds the folder and the .json itself, so a name must be bare: Broken can be
    // asked for, scenes/Broken and Broken.json cannot. Bad.Name does exist as a file among the
    // fixtures; its dot is what rules it out.
    for (const std::string name : {"../good/scenes/Arena", "/etc/passwd", "scenes/Broken", "Bad.Name", "", "Broken.json"}) {
        EXPECT_FALSE(engine_.scenes().Exists(name)) << name;
        EXPECT_EQ(engine_.scenes().LoadInBackground(name), nullptr) << name;
        EXPECT_TRUE(library_.Load(name).error.has_value()) << name;
    }
    EXPECT_EQ(library_.CheckScene("../good/scenes/Arena")->ToString(),
              "bad/scenes: scene name \"../good/scenes/Arena\" may hold only letters, digits, spaces, '_' and '-'");
    EXPECT_EQ(library_.CheckScene("")->ToString(), "bad/scenes: scene name is empty");
    engine_.scenes().Load("../good/scenes/Arena");
    engine_.Step(1.0f / 60);
    ExpectStillInStart();
}

TEST(ContentLibrary, AsyncLoadHoldsUntilAllowedThenBuildsTheScene) {
    Engine engine;
    engine::ContentLibrary(scenetest::Fixtures("good")).Install(engine);  // the engine keeps what it needs
    auto op = engine.scenes().LoadInBackground("Menu");
    ASSERT_NE(op, nullptr);
    for (int i = 0; i < 500 && op->progress() < 0.9f; ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A further step changes nothing: without Activate the load stays at 0.9 and Root is not
    // built.
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->done());
    EXPECT_EQ(engine.FindByPath("Root"), nullptr);
    op->Activate();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(op->done());
    EXPECT_FALSE(op->failed());
    EXPECT_NE(engine.FindByPath("Root/Child"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
}

// The loader's worker reads the same templates the frame loop spawns from, both for the
// first time; the tsan preset runs this to watch the shared template cache.
TEST(ContentLibrary, ABackgroundLoadAndTheFrameLoopReadTemplatesTogether) {
    Engine engine;
    engine::ContentLibrary(scenetest::Fixtures("good")).Install(engine);
    auto op = engine.scenes().LoadInBackground("Arena");
    ASSERT_NE(op, nullptr);
    // Each round makes three spawns, worth 1 each if they worked, so a single miss would spoil the
    // multiple of three checked below. 1500 spawns, or 500 full rounds, is where the loop stops
    // waiting for the worker.
    int spawned = 0;
    do {  // at least once, however quick the worker is
        for (const char* name : {"Turret", "Squad", "Bullet"}) {
            spawned += engine.Spawn(name, {0, 0, 0}, glm::quat(1, 0, 0, 0)) != nullptr ? 1 : 0;
        }
        engine.Step(1.0f / 60);
    } while (op->progress() < 0.9f && spawned < 1500);
    EXPECT_GE(spawned, 3);
    EXPECT_EQ(spawned % 3, 0) << "every template spawned every time";
    op->Activate();
    // 0.9 is reported just before the worker hands its result over.
    for (int i = 0; i < 500 && !op->done(); ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->done());
    EXPECT_FALSE(op->failed()) << op->error();
    EXPECT_NE(engine.FindByPath("Turret A"), nullptr);
    EXPECT_NE(engine.FindByPath("Watcher"), nullptr);
}

TEST(ContentLibrary, FilesOverSixteenMebibytesAreNotRead) {
    const testing_support::TempFolder folder;
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "scenes");
    { std::ofstream(dir / "scenes" / "Huge.json") << R"({"version": 2, "objects": []})"; }
    // The writing stream is closed by now. The file grows to 16,777,217 bytes, one over the limit.
    // Fits starts from the same text, so size is the difference between the two.
    fs::resize_file(dir / "scenes" / "Huge.json", 16u * 1024u * 1024u + 1u);
    { std::ofstream(dir / "scenes" / "Fits.json") << R"({"version": 2, "objects": []})"; }

    const engine::ContentLibrary library(dir);
    // Errors name files from the content folder's own name on, not by the full path.
    const std::string shown = dir.filename().string() + "/scenes/Huge.json";
    EXPECT_EQ(library.CheckScene("Huge")->ToString(), shown + ": the file is larger than 16 MiB");
    EXPECT_FALSE(library.CheckScene("Fits").has_value());
}

TEST(ContentLibrary, ValidateAllReportsEveryRefusedFileOnce) {
    EXPECT_TRUE(engine::ContentLibrary(scenetest::Fixtures("good")).ValidateAll().empty());
    // Templates are listed before scenes. UsesBad has no entry although it cannot load: what is
    // wrong lies in Bad.json, which has its own.
    EXPECT_EQ(Texts(engine::ContentLibrary(scenetest::Fixtures("bad")).ValidateAll()),
              (std::vector<std::string>{
                  "bad/templates/Bad.json: objects[0].components[0].fields.volume: SceneTestProbe has no field "
                  "\"volume\"",
                  "bad/templates/Cycle.json: objects[0].children[0].template: template \"Cycle\" includes itself: Cycle "
                  "-> Cycle",
                  "bad/scenes/Bad.Name.json: scene name \"Bad.Name\" may hold only letters, digits, spaces, '_' and "
                  "'-'",
                  kBrokenError,
              }));
}

}  // namespace
