/*
 * Builds each gameplay scene of a content folder on its own and checks that its level data agree
 * with each other, adding a line of text for each disagreement. CheckLevels drives it: SceneChecks
 * goes through a scene's per-level lists, routes, checkpoints, kill quotas and objective texts,
 * and the level counts it leaves behind are then held against the menu by MenuChecks. The checks
 * share one problem list and mostly carry on after a problem, so one run can report many.
 * LevelCount uses the same way of building a scene to answer a single question.
 */
#include "app/LevelChecks.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/SceneAlone.h"
#include "engine/core/Engine.h"
#include "engine/media/MediaContent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/BarrierDamageController.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/CenteralizedEnemyController.h"
#include "game/enemies/CustomCharacterController.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/GunController.h"
#include "game/enemies/InvisibleEnemyAI.h"
#include "game/enemies/MinesController.h"
#include "game/enemies/SuicideBomberAI.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "game/menu/ChapterSelectionController.h"
#include "game/menu/EpisodeSelectionController.h"
#include "game/props/GateController.h"
#include "kit/character/CharacterHealth.h"

namespace app {

namespace {

// Selects the scenes to check, and ChapterOf reads the chapter number from what follows it.
constexpr const char* kGameplayPrefix = "GameplayChapter";

// The enemies whose death is reported as a kill: drones, big robots, dissolving soldiers,
// turret cores and the kit's characters tagged "Enemy". Bombers, mines and single turrets
// never count.
bool CountsAKill(const engine::SceneObject& o) {
    // The tag alone is not enough: a tagged object without one of the components below does not
    // count, nor does an untagged one that has them.
    if (!o.HasTag("Enemy")) return false;
    return o.Get<game::DroneAI>() || o.Get<game::BigRobotAI>() || o.Get<game::InvisibleEnemyAI>() ||
           o.Get<game::CenteralizedEnemyController>() || o.Get<kit::CharacterHealth>();
}

// Counts down the tree and stops at each object that counts. A group of two drones, each with a
// tagged, counting part below it, gives 2 and not 4. Whether an object is active is not looked at,
// since the groups are expected to be inactive until released.
int CountedEnemies(const engine::SceneObject& group) {
    int count = CountsAKill(group) ? 1 : 0;
    if (count) return count;  // an enemy's parts are not enemies of their own
    for (const auto& child : group.children()) count += CountedEnemies(*child);
    return count;
}

// ---------------------------------------------------------------- objectives

// How near the route a hazard that an objective names must lie.
constexpr float kHazardReach = 2.0f;

// What a level holds that its objective may name.
struct LevelFacts {
    bool drones = false, robots = false, bombers = false, mines = false, dissolvers = false, coverSoldiers = false,
         turrets = false, cores = false, gates = false;
    // Unlike the facts above, these need the hazard to lie within kHazardReach of the route; one
    // elsewhere in the level does not make the objective true.
    bool lasersOnRoute = false, gasOnRoute = false, barriersOnRoute = false;
    bool endsOnLastKill = false;  // the last checkpoint's quota completes it: its end is never walked to
};

// A word (or words) of an objective and what makes it true. A stem matches the start of
// a word: "mine" matches "mined", not "determined".
struct Claim {
    // Any one of the stems makes the claim, and the same fact answers for all of them. `needs` is
    // the text put in the report when the fact is false.
    std::vector<std::string_view> stems;
    const char* needs;
    bool (*holds)(const LevelFacts&);
};

// Each claim is judged on its own, so a text can make several: "turret cores" asks for both a
// turret and a core. To add a claim, add the fact to LevelFacts and fill it in FactsOf.
const std::vector<Claim>& Claims() {
    static const std::vector<Claim> claims = {
        {{"drone"}, "a drone in the level", [](const LevelFacts& f) { return f.drones; }},
        {{"robot"}, "a big robot in the level", [](const LevelFacts& f) { return f.robots; }},
        {{"bomber"}, "a suicide bomber in the level", [](const LevelFacts& f) { return f.bombers; }},
        {{"mine"}, "a mine in the level", [](const LevelFacts& f) { return f.mines; }},
        {{"dissolv", "vanish"}, "a dissolving soldier in the level", [](const LevelFacts& f) { return f.dissolvers; }},
        {{"soldier"},
         "a soldier (dissolving or moving from cover) in the level",
         [](const LevelFacts& f) { return f.dissolvers || f.coverSoldiers; }},
        {{"sandbag"}, "a soldier moving from cover in the level", [](const LevelFacts& f) { return f.coverSoldiers; }},
        {{"turret"}, "a turret in the level", [](const LevelFacts& f) { return f.turrets; }},
        {{"core"}, "a turret core in the level", [](const LevelFacts& f) { return f.cores; }},
        {{"gate"}, "a gate in the level", [](const LevelFacts& f) { return f.gates; }},
        {{"laser"}, "a laser grid within 2 m of the route", [](const LevelFacts& f) { return f.lasersOnRoute; }},
        {{"gas"}, "gas within 2 m of the route", [](const LevelFacts& f) { return f.gasOnRoute; }},
        {{"barrier"}, "a barrier within 2 m of the route", [](const LevelFacts& f) { return f.barriersOnRoute; }},
        {{"exit", "reach the"},
         "a route whose end the player walks to (the level ends on its last checkpoint's kills)",
         [](const LevelFacts& f) { return !f.endsOnLastKill; }},
    };
    return claims;
}

// Splits at whatever is not a letter, digits and apostrophes included, and lowers the case: "Don't
// stop: 2 mines" gives "don", "t", "stop", "mines". The list starts with one empty word so that
// there is always a last one to add to, and a new one is begun only when the last has letters, so
// runs of separators add nothing.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    // A text that ends in a separator, or has no letters, leaves an empty word at the end. It must
    // go, so that an empty text gives an empty list.
    if (words.back().empty()) words.pop_back();
    return words;
}

// The words of `text` where `stem` (one word, or two with a space) begins; empty if none.
std::string Matching(const std::vector<std::string>& words, std::string_view stem) {
    // With a space in the stem, the first word must match whole and only the second by its start.
    // The text's own words are returned, not the stem, so "mine" found in "mines" is reported as
    // "mines".
    const std::size_t space = stem.find(' ');
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (space == std::string_view::npos) {
            if (words[i].starts_with(stem)) return words[i];
        } else if (i + 1 < words.size() && words[i] == stem.substr(0, space) &&
                   words[i + 1].starts_with(stem.substr(space + 1))) {
            return words[i] + " " + words[i + 1];
        }
    }
    return {};
}

// Distance on the ground between a collider and a stretch of the route.
float GroundDistance(const engine::ColliderShape& shape, glm::vec3 from, glm::vec3 to) {
    const float length = glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z));
    // The stretch is sampled about every quarter metre: 1.9 m gives 7 steps of about 0.27 m. At
    // least one step is taken, which keeps the division below valid when both points are the same
    // or very close.
    const int steps = std::max(1, static_cast<int>(length / 0.25f));
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i <= steps; ++i) {
        glm::vec3 p = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps));
        p.y = shape.position.y;  // beams hang above the floor: measure across the ground
        // The closest point may still differ in height, so only x and z enter the distance.
        const glm::vec3 c = shape.ClosestPoint(p);
        nearest = std::min(nearest, glm::distance(glm::vec2(c.x, c.z), glm::vec2(p.x, p.z)));
    }
    return nearest;
}

// True as soon as one collider comes near one stretch between neighbouring route points. A hazard
// without colliders is never near, and neither is one on a route of fewer than two points, which
// has no stretch.
bool NearRoute(const engine::SceneObject& hazard, const std::vector<glm::vec3>& route) {
    for (const engine::Collider* collider : hazard.GetAllInChildren<engine::Collider>(true)) {
        const engine::ColliderShape shape = collider->WorldShape();
        // Written as i + 1 < size because size - 1 would wrap around for an empty route.
        for (std::size_t i = 0; i + 1 < route.size(); ++i) {
            if (GroundDistance(shape, route[i], route[i + 1]) <= kHazardReach) return true;
        }
    }
    return false;
}

// Goes on below a match, so a tagged object inside another is listed too. That does no harm here,
// as the callers only ask whether any of them is near.
void CollectTagged(const engine::SceneObject& o, const char* tag, std::vector<const engine::SceneObject*>& found) {
    if (o.HasTag(tag)) found.push_back(&o);
    for (const auto& child : o.children()) CollectTagged(*child, tag, found);
}

bool AnyNearRoute(const std::vector<const engine::SceneObject*>& hazards, const std::vector<glm::vec3>& route) {
    return std::any_of(hazards.begin(), hazards.end(), [&](const engine::SceneObject* h) { return NearRoute(*h, route); });
}

template <typename T>
bool Holds(const engine::SceneObject& level) {
    return level.GetInChildren<T>(true) != nullptr;
}

// Looks only below this level's root, so a drone in another level of the scene does not make this
// level's objective true. The route must already be cut to the part the player walks, in agreement
// with endsOnLastKill.
LevelFacts FactsOf(const engine::SceneObject& level, const std::vector<glm::vec3>& route, bool endsOnLastKill) {
    LevelFacts f;
    f.drones = Holds<game::DroneAI>(level);
    f.robots = Holds<game::BigRobotAI>(level);
    f.bombers = Holds<game::SuicideBomberAI>(level);
    f.mines = Holds<game::MinesController>(level);
    f.dissolvers = Holds<game::InvisibleEnemyAI>(level);
    f.coverSoldiers = Holds<game::CustomCharacterController>(level);
    f.turrets = Holds<game::GunController>(level);
    f.cores = Holds<game::CenteralizedEnemyController>(level);
    f.gates = Holds<game::GateController>(level);
    std::vector<const engine::SceneObject*> lasers, gas, barriers;
    // The tags must be spelled as the scenes spell them; a tag that matches nothing gives an empty
    // list and so a false fact.
    CollectTagged(level, "Lazer", lasers);
    CollectTagged(level, "gass", gas);
    // Barriers are found by their component rather than by a tag, so the object that carries it is
    // what gets measured.
    for (const auto* barrier : level.GetAllInChildren<game::BarrierDamageController>(true))
        barriers.push_back(&barrier->object());
    f.lasersOnRoute = AnyNearRoute(lasers, route);
    f.gasOnRoute = AnyNearRoute(gas, route);
    f.barriersOnRoute = AnyNearRoute(barriers, route);
    f.endsOnLastKill = endsOnLastKill;
    return f;
}

// ---------------------------------------------------------------- a scene

class SceneChecks {
public:
    // Keeps a reference to the caller's list and adds to it, so the list must outlive this object.
    SceneChecks(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void Check(const game::GameManager& manager) {
        // Everything below is measured against the number of levels, so without their holder there
        // is nothing to compare and the check stops here.
        if (!manager.Levels) return Problem("LevelCanvas/GameManager.Levels", "the object holding the levels", "none");
        const std::size_t levels = manager.Levels->childCount();
        // No return here: the lists are still compared with 0, and the loop over the levels does
        // not run.
        if (levels == 0) Problem(manager.Levels->path(), "at least one level", "no children");
        CountMatches("GameManager.LevelWayoints", manager.LevelWayoints.size(), levels);
        CountMatches("GameManager.ObjTexts", manager.ObjTexts.size(), levels);
        const std::vector<std::int32_t>& timeForStar3 = manager.results().LevelTimeForStar3;
        CountMatches("GameManager.LevelTimeForStar3", timeForStar3.size(), levels);
        if (!manager.PlayerPosition) {
            Problem("LevelCanvas/GameManager.PlayerPosition", "the object holding the start points", "none");
        } else {
            CountMatches(manager.PlayerPosition->path() + " children", manager.PlayerPosition->childCount(), levels);
        }
        // A list of the wrong length has been reported once by now. The bounds tests in this loop
        // let the entries that do exist be checked without reading past the end.
        for (std::size_t level = 0; level < levels; ++level) {
            const engine::SceneObject& root = manager.Levels->child(level);
            // Indexes count from 0 and names from 1, so the first child must be "Level1". The name
            // is what shows that the children are in order, which matters because the other lists
            // are matched to levels by index.
            if (root.name() != fmt::format("Level{}", level + 1))
                Problem(root.path(), fmt::format("level {} named \"Level{}\" (levels in order)", level + 1, level + 1),
                        root.name());
            if (level < timeForStar3.size() && timeForStar3[level] <= 0)
                Problem(fmt::format("GameManager.LevelTimeForStar3[{}]", level), "a time above 0 seconds",
                        std::to_string(timeForStar3[level]));
            if (level < manager.LevelWayoints.size()) CheckRoute(level, manager.LevelWayoints[level].get());
            if (level < manager.ObjTexts.size() && level < manager.LevelWayoints.size()) CheckObjective(manager, level, root);
        }
    }

private:
    void Problem(const std::string& place, const std::string& expected, const std::string& found) {
        problems_.push_back(fmt::format("{}: {}: expected {}, found {}", file_, place, expected, found));
    }
    // Both too few and too many are reported: 9 entries for 10 levels gives "expected 10 entries,
    // one per level, found 9".
    void CountMatches(const std::string& place, std::size_t count, std::size_t levels) {
        if (count != levels) Problem(place, fmt::format("{} entries, one per level", levels), std::to_string(count));
    }

    // A route's last child is its end and each one before it carries a checkpoint. Four points
    // therefore mean Checkpoint1 to Checkpoint3 on points 0 to 2 and none on point 3. Only the
    // first point may start active among those with checkpoints.
    void CheckRoute(std::size_t level, const engine::SceneObject* route) {
        const std::string place = fmt::format("GameManager.LevelWayoints[{}]", level);
        if (!route) return Problem(place, "the level's route", "none");
        const std::size_t points = route->childCount();
        // With fewer than two points no point could be both before the end and a checkpoint's, so
        // the loop below would have nothing meaningful to say.
        if (points < 2)
            return Problem(route->path(), "at least one checkpoint point and a route end", fmt::format("{} points", points));
        if (!route->child(0).active()) Problem(route->child(0).path(), "the first route point active", "inactive");
        for (std::size_t p = 0; p < points; ++p) {
            const engine::SceneObject& point = route->child(p);
            std::vector<const game::CheckpointActionsController*> checkpoints;
            // Only direct children of the point are looked at: a checkpoint deeper down or on the
            // point itself is not found here.
            for (const auto& child : point.children()) {
                if (const auto* c = child->Get<game::CheckpointActionsController>()) checkpoints.push_back(c);
            }
            // The route's end is done after this one test; the tests below, for its active state,
            // name and quota, are for points with a checkpoint.
            if (p + 1 == points) {
                if (!checkpoints.empty())
                    Problem(point.path(), "the route end: a last point without a checkpoint", "a checkpoint");
                continue;
            }
            if (p > 0 && point.active())
                Problem(point.path(), "a later route point inactive until the route reaches it", "active");
            // Must come before front() is taken below, which needs a list that is not empty.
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

    // Every enemy, hazard and goal the objective names is in the level (a hazard on the way
    // the route walks: from the start through each checkpoint, and to the route's end only
    // when the level is finished by walking there).
    void CheckObjective(const game::GameManager& manager, std::size_t level, const engine::SceneObject& root) {
        const engine::SceneObject* route = manager.LevelWayoints[level].get();
        // Guards each index used below. The start point is taken by the same index as the level,
        // so a short list of start points leaves the later levels' objectives unchecked.
        if (!route || route->childCount() < 2 || !manager.PlayerPosition || level >= manager.PlayerPosition->childCount())
            return;  // reported above
        // The last point is the route's end, so the last checkpoint belongs to the one before it.
        // The test for two points above keeps this index from going below 0.
        const engine::SceneObject& last = route->child(route->childCount() - 2);
        const auto* lastCheckpoint = last.GetInChildren<game::CheckpointActionsController>(true);
        // A quota above 0 there finishes the level on its kills; a quota of 0 leaves the walk to
        // the end.
        const bool endsOnLastKill = lastCheckpoint && lastCheckpoint->EnemyCountToKill > 0;
        std::vector<glm::vec3> walked{manager.PlayerPosition->child(level).transform().position()};
        // For a route of four points whose last checkpoint has a quota of 5, three points are
        // walked and, with the start, make three stretches. With a quota of 0 all four count and
        // there are four stretches, so a laser near the last one is on the route only then.
        const std::size_t points = route->childCount() - (endsOnLastKill ? 1 : 0);
        for (std::size_t p = 0; p < points; ++p) walked.push_back(route->child(p).transform().position());

        const LevelFacts facts = FactsOf(root, walked, endsOnLastKill);
        const std::vector<std::string> words = Words(manager.ObjTexts[level]);
        for (const Claim& claim : Claims()) {
            for (const std::string_view stem : claim.stems) {
                const std::string said = Matching(words, stem);
                // A stem the text does not use asks for nothing, so a level may hold more than its
                // objective names.
                if (said.empty() || claim.holds(facts)) continue;
                Problem(fmt::format("GameManager.ObjTexts[{}]", level), fmt::format("{} where it says \"{}\"", claim.needs, said),
                        "none");
                // One report per claim is enough, as its stems share one fact. "Reach the exit"
                // matches both "exit" and "reach the" but is reported once, for "exit", the first
                // in the list.
                break;
            }
        }
    }

    void CheckQuota(const game::CheckpointActionsController& checkpoint) {
        const std::string place = checkpoint.object().path() + "/CheckpointActionsController.EnemyCountToKill";
        // A checkpoint without a group counts 0 enemies, so its quota must be 0 as well.
        const int counted = checkpoint.EnemiesToSpawn ? CountedEnemies(*checkpoint.EnemiesToSpawn) : 0;
        const std::string group = checkpoint.EnemiesToSpawn ? checkpoint.EnemiesToSpawn->name() : "no group";
        if (checkpoint.EnemiesToSpawn && checkpoint.EnemiesToSpawn->active())
            Problem(checkpoint.EnemiesToSpawn->path(), "an enemy group inactive until its checkpoint releases it", "active");
        // The quota must equal the count, not just stay within it. A group of three counted drones
        // and one mine that does not count needs 3; a quota of 4 is reported as expected 3, found
        // 4.
        if (checkpoint.EnemyCountToKill != counted) {
            Problem(place, fmt::format("{} (the enemies of {} that count a kill)", counted, group),
                    std::to_string(checkpoint.EnemyCountToKill));
        } else if (counted == 0 && !checkpoint.UpdateWaypoint) {
            // Reached only when quota and count are both 0, where UpdateWaypoint is the other way
            // to get past the checkpoint.
            Problem(place, "a quota above 0, or UpdateWaypoint set (a quota of 0 is never met)", "0 without UpdateWaypoint");
        }
    }

    std::string file_;
    std::vector<std::string>& problems_;
};

// ---------------------------------------------------------------- the menu

constexpr const char* kMenuScene = "MainMenu";

// "GameplayChapter01" is chapter index 0; -1 for a name without a chapter number.
int ChapterOf(const std::string& scene) {
    // The name must start with the prefix, or the cut would be wrong or throw; CheckLevels passes
    // only such names.
    const std::string number = scene.substr(std::string_view(kGameplayPrefix).size());
    // At most two characters, all digits, so stoi cannot fail or overflow. "GameplayChapter12"
    // gives 11 and "GameplayChapter01Test" gives -1; "00" also ends at -1.
    if (number.empty() || number.size() > 2 || !std::all_of(number.begin(), number.end(), ::isdigit)) return -1;
    return std::stoi(number) - 1;
}

// The menu lists each chapter's levels: one episode button per level, the chapter panel's
// episode count, and the chapter card's "N episodes" where a text on it says so.
class MenuChecks {
public:
    MenuChecks(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void Check(const game::ChapterSelectionController& chapters, const game::EpisodeSelectionController& episodes, int chapter,
               std::size_t levels) {
        // Set before any test, because Problem and CheckCard read the expected count and the
        // chapter from these fields.
        levels_ = levels;
        chapter_ = chapter;
        const auto index = static_cast<std::size_t>(chapter);
        // Any chapter other than 0 takes the second list, so this must be called with 0 or 1 only,
        // as CheckMenuOf does.
        const std::size_t buttons = (chapter == 0 ? episodes.Episode01Btns : episodes.Episode02Btns).size();
        if (buttons != levels) Problem(fmt::format("EpisodeSelectionController.Episode0{}Btns", chapter + 1), buttons);
        const std::string total = fmt::format("ChapterSelectionController.ChapterTotalEpisodes[{}]", chapter);
        if (index >= chapters.ChapterTotalEpisodes.size()) {
            Problem(total, "none");
        } else if (chapters.ChapterTotalEpisodes[index] != static_cast<std::int32_t>(levels)) {
            Problem(total, chapters.ChapterTotalEpisodes[index]);
        }
        // A missing or empty card button is passed over without a report, unlike a missing episode
        // count above.
        if (index < chapters.ChaptersBtn.size() && chapters.ChaptersBtn[index]) CheckCard(chapters.ChaptersBtn[index]->object());
    }

private:
    void CheckCard(const engine::SceneObject& card) {
        for (const engine::Text* text : card.GetAllInChildren<engine::Text>(true)) {
            const std::optional<std::string> said = EpisodeCountIn(text->text);
            // Compared as text, so "9" fits nine levels and "09" does not. A text without a count
            // is left alone.
            if (said && *said != std::to_string(levels_)) Problem(text->object().path(), "\"" + text->text + "\"");
        }
    }
    // The number before "episode(s)" in a card's text, in any case ("9 EPISODES").
    static std::optional<std::string> EpisodeCountIn(const std::string& text) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // The match begins at the space before the word, and the digits are read backwards from
        // there: "Chapter 1 - 9 EPISODES" gives "9", not "1". Where no digit stands before the
        // space, as in "All episodes: 9 episodes", the search goes on to the next place.
        for (std::size_t at = lower.find(" episode"); at != std::string::npos; at = lower.find(" episode", at + 1)) {
            std::size_t digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(lower[digits - 1]))) --digits;
            if (digits < at) return lower.substr(digits, at - digits);
        }
        return std::nullopt;
    }
    // A template so that what was found can be a number or a piece of text.
    template <typename Found>
    void Problem(const std::string& place, const Found& found) {
        problems_.push_back(
            fmt::format("{}: {}: expected {} (the levels of chapter {}), found {}", file_, place, levels_, chapter_ + 1, found));
    }

    std::string file_;
    std::vector<std::string>& problems_;
    std::size_t levels_ = 0;
    int chapter_ = 0;
};

std::unique_ptr<engine::Engine> Built(const engine::ContentLibrary& library, const std::shared_ptr<engine::MediaCatalogs>& media,
                                      const std::string& name, std::vector<std::string>& problems) {
    return BuildSceneAlone(library, media, name, &problems);
}

void CheckMenuOf(const engine::ContentLibrary& library, const std::shared_ptr<engine::MediaCatalogs>& media,
                 const std::filesystem::path& contentDir, const std::map<int, std::size_t>& levelsByChapter,
                 std::vector<std::string>& problems) {
    const std::vector<std::string> names = library.SceneNames();
    // A folder without the menu scene is accepted, and there is then nothing to compare.
    if (std::find(names.begin(), names.end(), kMenuScene) == names.end()) return;
    const auto engine = Built(library, media, kMenuScene, problems);
    if (!engine) return;
    const auto* chapters = engine->FindFirst<game::ChapterSelectionController>(true);
    const auto* episodes = engine->FindFirst<game::EpisodeSelectionController>(true);
    // Both controllers are needed for the comparison; if either is absent the menu is skipped
    // without a report.
    if (!chapters || !episodes) return;
    MenuChecks checks((contentDir / "scenes" / (std::string(kMenuScene) + ".json")).string(), problems);
    for (const auto& [chapter, levels] : levelsByChapter) {
        if (chapter <= 1) checks.Check(*chapters, *episodes, chapter, levels);  // the episode panel's two lists
    }
}

}  // namespace

// No value means that the count could not be found out: the media or the scene failed, or there is
// no level holder. That differs from 0, which is a holder without children.
std::optional<std::size_t> LevelCount(const std::filesystem::path& contentDir, const std::string& scene) {
    auto media = std::make_shared<engine::MediaCatalogs>();
    // UseMediaContent answers with a problem text, so an empty one is success.
    if (!engine::UseMediaContent(*media, contentDir).empty()) return std::nullopt;
    const engine::ContentLibrary library(contentDir, media);
    // Problems met while building are collected because Built wants a list, then dropped; the
    // caller learns only whether there is a count.
    std::vector<std::string> unread;
    const auto engine = Built(library, media, scene, unread);
    if (!engine) return std::nullopt;
    const auto* manager = engine->FindFirst<game::GameManager>(true);
    if (!manager || !manager->Levels) return std::nullopt;
    return manager->Levels->childCount();
}

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    // Clip, material and controller names in the scenes are checked against this folder's
    // own media, which every engine that builds a level here shares.
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (std::string problem = engine::UseMediaContent(*media, contentDir); !problem.empty()) {
        // Stops at once: without the media, the names used in the scenes would have nothing to be
        // checked against.
        problems.push_back(std::move(problem));
        return problems;
    }
    const engine::ContentLibrary library(contentDir, media);
    std::map<int, std::size_t> levelsByChapter;  // chapter index: its scene's levels
    for (const std::string& name : library.SceneNames()) {
        if (name.rfind(kGameplayPrefix, 0) != 0) continue;
        const auto engine = Built(library, media, name, problems);
        // Built was given the problem list, so the scene is just skipped and the others are still
        // checked.
        if (!engine) continue;
        const std::string file = (contentDir / "scenes" / (name + ".json")).string();
        const auto* manager = engine->FindFirst<game::GameManager>(true);
        if (!manager) {
            problems.push_back(
                fmt::format("{}: objects: expected a level controller (the LevelCanvas template), found none", file));
            continue;
        }
        SceneChecks(file, problems).Check(*manager);
        // Names without a usable chapter number have had their scene checked by now but are left
        // out of the menu comparison.
        if (const int chapter = ChapterOf(name); chapter >= 0 && manager->Levels)
            levelsByChapter[chapter] = manager->Levels->childCount();
    }
    // Comes last because it needs the level counts of all the scenes. A chapter whose scene did
    // not build has no entry and is not compared with the menu.
    CheckMenuOf(library, media, contentDir, levelsByChapter, problems);
    return problems;
}

}  // namespace app
