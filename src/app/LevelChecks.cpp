#include "app/LevelChecks.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/MediaCatalogs.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/CenteralizedEnemyController.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/InvisibleEnemyAI.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "kit/character/CharacterHealth.h"

namespace app {

namespace {

constexpr const char* kGameplayPrefix = "GameplayChapter";

// The enemies whose death is reported as a kill: drones, big robots, dissolving soldiers,
// turret cores and the kit's characters tagged "Enemy". Bombers, mines and single turrets
// never count.
bool CountsAKill(const engine::SceneObject& o) {
    if (!o.HasTag("Enemy")) return false;
    return o.Get<game::DroneAI>() || o.Get<game::BigRobotAI>() || o.Get<game::InvisibleEnemyAI>() ||
           o.Get<game::CenteralizedEnemyController>() || o.Get<kit::CharacterHealth>();
}

int CountedEnemies(const engine::SceneObject& group) {
    int count = CountsAKill(group) ? 1 : 0;
    if (count) return count;  // an enemy's parts are not enemies of their own
    for (const auto& child : group.children()) count += CountedEnemies(*child);
    return count;
}

class SceneChecks {
public:
    SceneChecks(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void Check(const game::GameManager& manager) {
        if (!manager.Levels) return Problem("LevelCanvas/GameManager.Levels", "the object holding the levels", "none");
        const std::size_t levels = manager.Levels->childCount();
        if (levels == 0) Problem(manager.Levels->path(), "at least one level", "no children");
        CountMatches("GameManager.LevelWayoints", manager.LevelWayoints.size(), levels);
        CountMatches("GameManager.ObjTexts", manager.ObjTexts.size(), levels);
        CountMatches("GameManager.LevelTimeForStar3", manager.LevelTimeForStar3.size(), levels);
        if (!manager.PlayerPosition) {
            Problem("LevelCanvas/GameManager.PlayerPosition", "the object holding the start points", "none");
        } else {
            CountMatches(manager.PlayerPosition->path() + " children", manager.PlayerPosition->childCount(), levels);
        }
        for (std::size_t level = 0; level < levels; ++level) {
            const engine::SceneObject& root = manager.Levels->child(level);
            if (root.name() != fmt::format("Level{}", level + 1))
                Problem(root.path(), fmt::format("level {} named \"Level{}\" (levels in order)", level + 1, level + 1),
                        root.name());
            if (level < manager.LevelTimeForStar3.size() && manager.LevelTimeForStar3[level] <= 0)
                Problem(fmt::format("GameManager.LevelTimeForStar3[{}]", level), "a time above 0 seconds",
                        std::to_string(manager.LevelTimeForStar3[level]));
            if (level < manager.LevelWayoints.size()) CheckRoute(level, manager.LevelWayoints[level].get());
        }
    }

private:
    void Problem(const std::string& place, const std::string& expected, const std::string& found) {
        problems_.push_back(fmt::format("{}: {}: expected {}, found {}", file_, place, expected, found));
    }
    void CountMatches(const std::string& place, std::size_t count, std::size_t levels) {
        if (count != levels) Problem(place, fmt::format("{} entries, one per level", levels), std::to_string(count));
    }

    void CheckRoute(std::size_t level, const engine::SceneObject* route) {
        const std::string place = fmt::format("GameManager.LevelWayoints[{}]", level);
        if (!route) return Problem(place, "the level's route", "none");
        const std::size_t points = route->childCount();
        if (points < 2)
            return Problem(route->path(), "at least one checkpoint point and a route end", fmt::format("{} points", points));
        if (!route->child(0).active()) Problem(route->child(0).path(), "the first route point active", "inactive");
        for (std::size_t p = 0; p < points; ++p) {
            const engine::SceneObject& point = route->child(p);
            std::vector<const game::CheckpointActionsController*> checkpoints;
            for (const auto& child : point.children()) {
                if (const auto* c = child->Get<game::CheckpointActionsController>()) checkpoints.push_back(c);
            }
            if (p + 1 == points) {
                if (!checkpoints.empty())
                    Problem(point.path(), "the route end: a last point without a checkpoint", "a checkpoint");
                continue;
            }
            if (p > 0 && point.active())
                Problem(point.path(), "a later route point inactive until the route reaches it", "active");
            if (checkpoints.size() != 1) {
                Problem(point.path(), "one checkpoint on every route point but the last", fmt::format("{}", checkpoints.size()));
                continue;
            }
            const game::CheckpointActionsController& checkpoint = *checkpoints.front();
            if (checkpoint.object().name() != fmt::format("Checkpoint{}", p + 1))
                Problem(checkpoint.object().path(),
                        fmt::format("checkpoint {} named \"Checkpoint{}\" (checkpoints in order)", p + 1, p + 1),
                        checkpoint.object().name());
            CheckQuota(checkpoint);
        }
    }

    void CheckQuota(const game::CheckpointActionsController& checkpoint) {
        const std::string place = checkpoint.object().path() + "/CheckpointActionsController.EnemyCountToKill";
        const int counted = checkpoint.EnemiesToSpawn ? CountedEnemies(*checkpoint.EnemiesToSpawn) : 0;
        const std::string group = checkpoint.EnemiesToSpawn ? checkpoint.EnemiesToSpawn->name() : "no group";
        if (checkpoint.EnemiesToSpawn && checkpoint.EnemiesToSpawn->active())
            Problem(checkpoint.EnemiesToSpawn->path(), "an enemy group inactive until its checkpoint releases it", "active");
        if (checkpoint.EnemyCountToKill != counted) {
            Problem(place, fmt::format("{} (the enemies of {} that count a kill)", counted, group),
                    std::to_string(checkpoint.EnemyCountToKill));
        } else if (counted == 0 && !checkpoint.UpdateWaypoint) {
            Problem(place, "a quota above 0, or UpdateWaypoint set (a quota of 0 is never met)", "0 without UpdateWaypoint");
        }
    }

    std::string file_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::optional<std::size_t> LevelCount(const std::filesystem::path& contentDir, const std::string& scene) {
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (!media->UseContent(contentDir).empty()) return std::nullopt;
    const engine::ContentLibrary library(contentDir, media);
    auto parsed = library.Load(scene);
    if (!parsed) return std::nullopt;
    engine::EngineOptions options;
    options.media = media;
    engine::Engine engine(std::move(options));
    library.Install(engine);
    parsed.value->Build(engine);
    const auto* manager = engine.FindFirst<game::GameManager>(true);
    if (!manager || !manager->Levels) return std::nullopt;
    return manager->Levels->childCount();
}

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    // Clip, material and controller names in the scenes are checked against this folder's
    // own media, which every engine that builds a level here shares.
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (std::string problem = media->UseContent(contentDir); !problem.empty()) {
        problems.push_back(std::move(problem));
        return problems;
    }
    const engine::ContentLibrary library(contentDir, media);
    for (const std::string& name : library.SceneNames()) {
        if (name.rfind(kGameplayPrefix, 0) != 0) continue;
        auto scene = library.Load(name);
        if (!scene) {
            // Never passed over in silence: a level that does not read is not a level that checks.
            problems.push_back(scene.error->ToString());
            continue;
        }
        engine::EngineOptions options;
        options.media = media;
        engine::Engine engine(std::move(options));
        library.Install(engine);
        scene.value->Build(engine);
        const std::string file = (contentDir / "scenes" / (name + ".json")).string();
        const auto* manager = engine.FindFirst<game::GameManager>(true);
        if (!manager) {
            problems.push_back(
                fmt::format("{}: objects: expected a level controller (the LevelCanvas template), found none", file));
            continue;
        }
        SceneChecks(file, problems).Check(*manager);
    }
    return problems;
}

}  // namespace app
