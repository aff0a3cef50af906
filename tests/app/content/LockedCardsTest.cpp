/*
 * Loads the menu scene headless, gathers the locks that the chapter and episode controllers list,
 * and compares each one with its parent, the card it hides. A lock's place among the card's
 * children stands for draw order and the world rectangles stand for coverage, so the check needs
 * no picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/menu/ChapterSelectionController.h"
#include "game/menu/EpisodeSelectionController.h"
#include "support/ScreenTaps.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// A locked chapter or episode card shows its lock and nothing of what lies under it: the
// lock is drawn last on its card, covers all of it and lets nothing through.
TEST(LockedCardsTest, EveryLockHidesItsCardWhole) {
    engine::Engine engine;
    app::GameSetupOptions options;
    options.contentDir = kContent;
    options.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, options), "");
    engine.scenes().Load("MainMenu");
    test_support::Frames(engine, 0.1);
    const auto* chapters = engine.FindFirst<game::ChapterSelectionController>(true);
    const auto* episodes = engine.FindFirst<game::EpisodeSelectionController>(true);
    ASSERT_TRUE(chapters && episodes);

    std::vector<const engine::SceneObject*> locks;
    for (const auto& lock : chapters->Locks) locks.push_back(lock.get());
    for (const auto* list : {&episodes->Episode01Locks, &episodes->Episode02Locks}) {
        for (const auto& lock : *list) locks.push_back(lock.get());
    }
    // Chapter locks, then the two episode lists: 2 + 5 + 9 = 16. Without this count an emptied
    // list would let the loop below pass with nothing checked.
    ASSERT_EQ(locks.size(), 2u + 5u + 9u);
    for (const engine::SceneObject* lock : locks) {
        ASSERT_NE(lock, nullptr);
        SCOPED_TRACE(lock->path());
        const engine::SceneObject* card = lock->parent();
        ASSERT_NE(card, nullptr);
        // The lock is itself a child of the card, so childCount() is at least 1 and the
        // subtraction cannot wrap round.
        EXPECT_EQ(&card->child(card->childCount() - 1), lock) << "drawn over everything else on the card";
        const engine::Image* cover = lock->Get<engine::Image>();
        ASSERT_NE(cover, nullptr);
        EXPECT_FLOAT_EQ(cover->color.a, 1.0f) << "an opaque cover";
        const engine::Rect covered = engine::UiRect::WorldRectOf(*lock);
        const engine::Rect whole = engine::UiRect::WorldRectOf(*card);
        // The cover may reach beyond the card but not fall short: a card at x 10 and 100 wide
        // needs a cover that starts at 10 or less and ends at 110 or more.
        EXPECT_LE(covered.x, whole.x);
        EXPECT_LE(covered.y, whole.y);
        EXPECT_GE(covered.x + covered.width, whole.x + whole.width);
        EXPECT_GE(covered.y + covered.height, whole.y + whole.height);
    }
}

}  // namespace
