/*
 * Checks how the objective message is typed, confirmed and skipped, frame by frame, in the level
 * that LevelScene builds. Each test loads the scene, swaps in its own message before the
 * controller's first frame, then steps and reads the panel, the OK button and the time scale. The
 * last test needs no scene and checks how a message is cut into characters.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectivePanelController.h"
#include "game/level/SupportLevelScene.h"

namespace {

using game::ObjectivePanelController;

class ObjectivePanelTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    // The message must go in between Load and the next Step, as that Step opens the panel. Both
    // levels get the same text, so the chosen level does not matter.
    void OpenWith(const std::string& text) {
        Load();
        manager->ObjTexts = {text, text};
    }
    float scale() { return engine.time().scale(); }
};

TEST_F(ObjectivePanelTest, TypesOneCharacterPerFrameThenShowsOkAndFreezes) {
    const std::string message(40, 'x');
    OpenWith(message);
    Step();  // the level's first frame opens the panel with the first character
    EXPECT_TRUE(objectivePanel->active());
    EXPECT_EQ(objectiveText->text, "x");
    // The first frame typed 1 character and these type 39, which makes 40; OK and the freeze come
    // one frame later.
    Step(39);
    EXPECT_EQ(objectiveText->text, message);
    EXPECT_FALSE(okButton->active());
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the level runs while the message is typed";
    Step();
    EXPECT_TRUE(okButton->active());
    EXPECT_FLOAT_EQ(scale(), 0.0f);
}

TEST_F(ObjectivePanelTest, AnEmptyMessageShowsOkAndFreezesAtOnce) {
    OpenWith("");
    Step();
    EXPECT_TRUE(okButton->active());
    EXPECT_FLOAT_EQ(scale(), 0.0f);
}

TEST_F(ObjectivePanelTest, TypingGoesOnWhileTimeIsFrozen) {
    OpenWith("abc");
    // Typing counts frames and not scaled time, so three frames still give three characters at
    // scale 0.
    engine.time().SetScale(0);
    Step(3);
    EXPECT_EQ(objectiveText->text, "abc");
}

TEST_F(ObjectivePanelTest, OkResumesTheGameGivesTheAimAndClosesThePanel) {
    OpenWith("Go");
    // Two frames type "Go" and the third shows OK.
    Step(3);
    ASSERT_TRUE(okButton->active());
    EXPECT_FALSE(game::GameManager::isAim(engine));
    objective->OK();
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(game::GameManager::isAim(engine));
    EXPECT_FALSE(okButton->active());
    EXPECT_FALSE(objectivePanel->active());
    EXPECT_EQ(OneShots("InPosition"), 1u);
}

TEST_F(ObjectivePanelTest, OkIsSilentWithSoundOff) {
    OpenWith("Go");
    profile.SetSound(0);
    Step(3);
    objective->OK();
    EXPECT_EQ(OneShots("InPosition"), 0u);
}

TEST_F(ObjectivePanelTest, AnOkDuringTypingEndsItWithoutALateFreeze) {
    OpenWith("a longer message");
    Step(3);
    objective->OK();
    // The message has 16 characters and 3 are typed. Thirty more frames would cover the remaining
    // 13, so typing that had survived OK would have frozen the game by now.
    Step(30);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(okButton->active());
}

TEST_F(ObjectivePanelTest, WithoutAPanelTheLevelStartsAtOnce) {
    Load();
    // The panel goes before the controller's first frame, so set-up finds none and gives the aim
    // itself.
    engine.DestroyAtOnce(objective->object());
    Step();
    EXPECT_TRUE(engine.log().Contains("no objective panel"));
    EXPECT_TRUE(game::GameManager::isAim(engine));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST(ObjectiveCharactersTest, CutsWholeUtf8Characters) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(ObjectivePanelController::Characters("ab"), (Pieces{"a", "b"}));
    // The pieces are one, two, three and four bytes long, one for each length of UTF-8 sequence.
    EXPECT_EQ(ObjectivePanelController::Characters("A\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (Pieces{"A", "\xC3\xB1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}));
    EXPECT_EQ(ObjectivePanelController::Characters("\xC3"), (Pieces{"\xC3"})) << "a cut sequence is kept";
    // The first byte announces three bytes, but "z" cannot continue it, so each byte becomes its
    // own piece and none is lost.
    EXPECT_EQ(ObjectivePanelController::Characters("\xE2\x82z"), (Pieces{"\xE2", "\x82", "z"}));
    EXPECT_TRUE(ObjectivePanelController::Characters("").empty());
}

}  // namespace
