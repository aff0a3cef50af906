#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Journal.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"

namespace {

// Brings one enemy down every `interval` frames, from inside the frame, as a shot would:
// the kill reaches the level controller through the kit's zero-health rule and the level's
// named handle (`GameManager::instance`).
class Marksman : public engine::Behaviour {
public:
    int interval = 1;
    std::vector<engine::Ref<kit::CharacterHealth>> targets;

protected:
    void OnFrame() override {
        if (++frames_ % interval != 0 || next_ >= targets.size()) return;
        if (kit::CharacterHealth* target = targets[next_++].get()) target->Deal(1000);
    }

private:
    int frames_ = 0;
    std::size_t next_ = 0;
};

// One game: a level with `enemies` kit soldiers and a marksman felling them.
struct Game {
    Game(int enemies, int interval) {
        level.Load();
        level.StartPlaying();
        level.manager->TotalEnemies = 1000;  // no quota met: every kill stays in the count
        engine::SceneObject& shooter = level.engine.CreateObject("Marksman");
        Marksman& marksman = shooter.Add<Marksman>();
        marksman.interval = interval;
        for (int i = 0; i < enemies; ++i) {
            engine::Engine::ConstructionScope scope(level.engine);
            engine::SceneObject& soldier = level.engine.CreateObject("Soldier");
            soldier.SetTag("Enemy");
            soldier.transform().SetPosition(glm::vec3(50.0f + 3.0f * static_cast<float>(i), 0, 50));
            soldier.Add<kit::CharacterMotor>();
            marksman.targets.emplace_back(soldier.Add<kit::CharacterHealth>());
        }
        listening = level.engine.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) {
            if (e.kind == game::journal::kKill) ++killsRecorded;
        });
    }
    void Step() { level.Step(); }
    int KillsCounted() const { return level.manager->enemyCountSoFar(); }

    level_test::LevelScene level;
    int killsRecorded = 0;
    engine::Subscription listening;
};

constexpr int kFrames = 120;

// Two games in one process, stepped by turns: each level controller counts its own kills,
// none of the other's, because what game code reaches by name belongs to each engine.
TEST(EnginesSideBySideTest, TwoLevelsSteppedByTurnsCountTheirOwnKills) {
    Game first(6, 10);
    Game second(4, 25);
    for (int frame = 0; frame < kFrames; ++frame) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(first.KillsCounted(), 6);
    EXPECT_EQ(first.killsRecorded, 6);
    EXPECT_EQ(second.KillsCounted(), 4);
    EXPECT_EQ(second.killsRecorded, 4);
    EXPECT_EQ(game::GameManager::instance.In(first.level.engine).get(), first.level.manager);
    EXPECT_EQ(game::GameManager::instance.In(second.level.engine).get(), second.level.manager);
}

// The same on two threads at once: nothing of one game is shared with the other, which
// the ThreadSanitizer build checks.
TEST(EnginesSideBySideTest, TwoLevelsOnTwoThreadsCountTheirOwnKills) {
    int firstKills = 0, secondKills = 0;
    auto play = [](int enemies, int interval, int& kills) {
        Game game(enemies, interval);
        for (int frame = 0; frame < kFrames; ++frame) game.Step();
        kills = game.KillsCounted();
    };
    std::thread first(play, 6, 10, std::ref(firstKills));
    std::thread second(play, 4, 25, std::ref(secondKills));
    first.join();
    second.join();
    EXPECT_EQ(firstKills, 6);
    EXPECT_EQ(secondKills, 4);
}

// A name read outside any engine's work reads the current one: the last made, stepped
// or given objects on this thread; once that engine goes, the one before it.
TEST(EnginesSideBySideTest, NamesReadTheCurrentEngine) {
    Game first(1, 1);
    Game second(1, 1);
    EXPECT_EQ(game::GameManager::instance.get(), second.level.manager);
    first.Step();
    EXPECT_EQ(game::GameManager::instance.get(), first.level.manager);
    {
        engine::Engine passing;
        EXPECT_EQ(engine::Engine::Current(), &passing);
        EXPECT_FALSE(game::GameManager::instance);
    }
    EXPECT_EQ(engine::Engine::Current(), &first.level.engine);
    EXPECT_EQ(game::GameManager::instance.get(), first.level.manager);
}

}  // namespace
