/*
 * Damages fresh copies of the shipped content, one edit at a time, and checks that validation
 * reports each with the right file, JSON path and expectation. A shared table pairs each edit with
 * the texts its report must contain. ValidateCopy makes a copy, applies the edit, runs the
 * validator and returns its status and report, with the temporary path replaced so that two
 * reports can be compared. The tests walk the table forward and backward, and also call the level
 * checks directly. Edits land in the copies, and the source tree is only read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelChecks.h"
#include "app/ValidateCommand.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";

// Throws on a missing or malformed file, so an edit never starts from an empty document. Comments
// in the file are accepted but not kept, so a file written back with WriteJson has lost them.
json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

// The stream is a temporary, closed at the end of the statement, so the whole text is on disk
// before the validator opens the file.
void WriteJson(const fs::path& file, const json& document) { std::ofstream(file, std::ios::binary) << document.dump(1); }

// The object with this id anywhere in a scene file.
json* FindObject(json& node, const std::string& id) {
    // The is_object test has to come first, because value() throws on arrays and scalars.
    if (node.is_object() && node.value("id", "") == id) return &node;
    // Depth first through arrays and object values alike, and the first match wins. The pointer
    // leads into the caller's document, so editing through it changes what is written back; it
    // must not be used after its parent is restructured.
    if (node.is_structured()) {
        for (auto& child : node) {
            if (json* found = FindObject(child, id)) return found;
        }
    }
    return nullptr;
}

// Edits one object of the chapter 1 scene in a copied content folder.
std::function<void(const fs::path&)> EditChapter1(std::string id, std::function<void(json&)> edit) {
    // Both arguments are moved into the closure because it is stored in the static table and runs
    // long after this call has returned.
    return [id = std::move(id), edit = std::move(edit)](const fs::path& content) {
        const fs::path file = content / "scenes" / "GameplayChapter01.json";
        json scene = ReadJson(file);
        json* object = FindObject(scene, id);
        // A failed ASSERT leaves only this lambda: the failure is recorded, the copy stays
        // unedited, and the calling test carries on with it.
        ASSERT_NE(object, nullptr) << id;
        edit(*object);
        WriteJson(file, scene);
    };
}

// Edits a whole document, named by its path from the content root. An edit that needs one object
// inside it has to call FindObject itself, as the episode count entry does.
std::function<void(const fs::path&)> EditFile(std::string relative, std::function<void(json&)> edit) {
    return [relative = std::move(relative), edit = std::move(edit)](const fs::path& content) {
        json document = ReadJson(content / relative);
        edit(document);
        WriteJson(content / relative, document);
    };
}

// One way to damage the content. The edit receives the root of the copy, and each expected text
// must occur somewhere in the report, in whatever order. For entries that the test of the level
// checks picks by name, the last text has to be one that CheckLevels itself reports.
struct Mutation {
    std::string name;
    std::function<void(const fs::path&)> apply;
    std::vector<std::string> expected;  // what the report must say: file, JSON path, expectation
};

// Sets one field of a component of a menu scene object.
std::function<void(const fs::path&)> EditMenu(std::string id, std::string type, std::function<void(json&)> edit) {
    return [id = std::move(id), type = std::move(type), edit = std::move(edit)](const fs::path& content) {
        const fs::path file = content / "scenes" / "MainMenu.json";
        json scene = ReadJson(file);
        json* object = FindObject(scene, id);
        ASSERT_NE(object, nullptr) << id;
        // Edits each component of the given type. If none has it, the scene is written back
        // without the change and nothing fails here; the missing report text then fails the test.
        for (json& component : (*object)["components"]) {
            if (component["type"] == type) edit(component["fields"]);
        }
        WriteJson(file, scene);
    };
}

// Built on the first call and shared afterwards, so indexes and iterators taken from separate
// calls refer to the same vector. Names serve as keys for the test that picks entries, so renaming
// one here means renaming it there.
const std::vector<Mutation>& Mutations() {
    static const std::vector<Mutation> table = {
        {"a gun's stat bar that is not its real value",
         EditMenu("gunsPanel", "GunSelectionController", [](json& f) { f["Damage"][2] = 30; }),
         {"scenes/MainMenu.json", "GunSelectionController.Damage[2]: expected 66 (SHOTGUN's 264 damage a second), found 30"}},
        {"a character made tougher without the shop saying so",
         EditChapter1("ranger", [](json& o) { o["overrides"]["player/CharacterHealth"]["damageMultiplier"] = 0.7; }),
         {"scenes/MainMenu.json",
          "PlayerSelectionController.Damage[1]: expected 100 (RANGER takes 0.7 of the damage), found 50"}},
        {"wrong quota",
         EditChapter1("l1check1", [](json& o) { o["components"][1]["fields"]["EnemyCountToKill"] = 3; }),
         {"scenes/GameplayChapter01.json",
          "Checkpoint1/CheckpointActionsController.EnemyCountToKill: expected 2 (the enemies of Group1 that count a kill), found "
          "3"}},
        {"missing route end",
         EditChapter1("l1route", [](json& o) { o["children"].erase(o["children"].size() - 1); }),
         {"scenes/GameplayChapter01.json",
          "Route/Point3: expected the route end: a last point without a checkpoint, found a checkpoint"}},
        {"unknown template",
         EditChapter1("l1g1e1", [](json& o) { o["template"] = "NoSuchDrone"; }),
         {"scenes/GameplayChapter01.json", "NoSuchDrone"}},
        {"checkpoints out of order",
         EditChapter1("l1check1", [](json& o) { o["name"] = "Checkpoint2"; }),
         {"scenes/GameplayChapter01.json",
          "Point1/Checkpoint2: expected checkpoint 1 named \"Checkpoint1\" (checkpoints in order), found Checkpoint2"}},
        {"objective names a hazard off the route",
         EditChapter1("ui",
                      [](json& o) {
                          // Only the text changes here. The next entry breaks the same rule from
                          // the other side, leaving the text alone and moving the grid.
                          o["overrides"]["canvas/GameManager"]["ObjTexts"][1] = "Shoot the robots, then slip through the lasers.";
                      }),
         {"scenes/GameplayChapter01.json",
          "GameManager.ObjTexts[1]: expected a laser grid within 2 m of the route where it says \"lasers\", found none"}},
        {"a laser grid moved off the route its objective names",
         EditChapter1("l3laser1",
                      [](json& o) {
                          // More than 2 m from the route, so the objective's word has nothing to
                          // match. A later test moves this same grid to a spot on the route and
                          // expects no complaint.
                          o["transform"]["position"] = json::array({-18, 0, 20});
                      }),
         {"scenes/GameplayChapter01.json",
          "GameManager.ObjTexts[2]: expected a laser grid within 2 m of the route where it says \"laser\", found none"}},
        {"objective names an enemy the level lacks",
         EditChapter1(
             "ui",
             [](json& o) { o["overrides"]["canvas/GameManager"]["ObjTexts"][0] = "Drones and a big robot patrol the plaza."; }),
         {"scenes/GameplayChapter01.json",
          "GameManager.ObjTexts[0]: expected a big robot in the level where it says \"robot\", found none"}},
        {"objective sends the player to an end the level never asks for",
         EditChapter1(
             "ui",
             [](json& o) { o["overrides"]["canvas/GameManager"]["ObjTexts"][0] = "Shoot the drones and reach the exit flag."; }),
         {"scenes/GameplayChapter01.json", "GameManager.ObjTexts[0]: expected a route whose end the player walks to",
          "where it says \"exit\""}},
        {"menu counts an episode the chapter lacks",
         EditFile("scenes/MainMenu.json",
                  [](json& d) {
                      // The second total stands for chapter 2: 10 is written where the check
                      // counts 9 levels, hence index 1 in the message.
                      json* panel = FindObject(d, "chapterPanel");
                      ASSERT_NE(panel, nullptr);
                      (*panel)["components"][1]["fields"]["ChapterTotalEpisodes"] = json::array({5, 10});
                  }),
         {"scenes/MainMenu.json",
          "ChapterSelectionController.ChapterTotalEpisodes[1]: expected 9 (the levels of chapter 2), found 10"}},
        {"gate without its doors' controller",
         EditFile("templates/Gate.json", [](json& d) { d["objects"][0]["components"][1].erase("fields"); }),
         {"templates/Gate.json: Gate/Animator.controller: expected an animator controller, found none",
          "scenes/GameplayChapter01.json: Levels/Level"}},
        {"gate sounds without a clip",
         EditFile("templates/GateSounds.json",
                  [](json& d) { d["objects"][0]["components"][0]["fields"].erase("DoorCloseClip"); }),
         {"templates/GateSounds.json: GateSounds/SoundsHandler.DoorCloseClip: expected the gates' closing clip, found none"}},
        {"remote config value",
         EditFile("remote_config.json", [](json& d) { d["gameplay_banner_ad_active"] = json::array({1}); }),
         {"remote_config.json: gameplay_banner_ad_active: expected true, false, a number or text, found a list"}},
        {"empty ad id",
         EditFile("ads/Ad ids.json", [](json& d) { d["bannerID"] = ""; }),
         {"ads/Ad ids.json", "bannerID: expected a non-empty ad id"}},
        {"store link scheme",
         EditFile("ads/Store links.json", [](json& d) { d["rate"] = "ftp://store.example.com/rate"; }),
         {"ads/Store links.json", "rate: only http and https addresses are opened"}},
        // Passed before: a game with nowhere to start, and sounds only the window reads.
        {"no start scene",
         [](const fs::path& content) { fs::remove(content / "scenes" / "StartUp.json"); },
         {"content/scenes/StartUp.json: missing: the game starts in this scene"}},
        {"a broken sound recipe",
         EditFile("audio/sounds.json", [](json& d) { d["sounds"]["Click"]["layers"][0]["wave"] = "buzz"; }),
         {"content/audio/sounds.json: sounds.Click.layers[0].wave: expected sine, square, triangle, saw or noise"}},
        {"a clip without its recipe",
         EditFile("audio/sounds.json", [](json& d) { d["sounds"].erase("Click"); }),
         {"content/audio/sounds.json: sounds: no recipe for the clip \"Click\""}},
        {"a recipe for no clip",
         EditFile("audio/sounds.json", [](json& d) { d["sounds"]["Clik"] = d["sounds"]["Click"]; }),
         {"content/audio/sounds.json: sounds.Clik: a recipe for no clip of audio/clips.json"}},
    };
    return table;
}

// Status is 0 for content that passes and 1 for content with problems. The report no longer holds
// the temporary path.
struct Outcome {
    int status = 0;
    std::string report;
};

// A fresh copy of the shipped content with `apply` done to it.
struct ContentCopy {
    explicit ContentCopy(const std::function<void(const fs::path&)>& apply) {
        fs::copy(kContent, dir, fs::copy_options::recursive);
        // An empty function means an untouched copy; calling it would throw, hence the test.
        if (apply) apply(dir);
    }
    testing_support::TempFolder folder;
    // Must stay declared after the folder: members are initialised in declaration order, and this
    // path is built from it.
    const fs::path dir = folder.path() / "content";
};

Outcome ValidateCopy(const std::function<void(const fs::path&)>& apply) {
    const ContentCopy content(apply);
    const fs::path& copy = content.dir;
    std::ostringstream out;
    const int status = RunValidate(copy, out);
    // Each copy has its own folder: name it alike, so reports of two copies compare.
    std::string report = out.str();
    // Searches from the start each time and ends because the replacement is shorter than the path
    // it replaces, so it cannot contain it. For example, "/tmp/a/content/scenes/StartUp.json"
    // becomes "content/scenes/StartUp.json", the form the table expects.
    for (std::size_t at; (at = report.find(copy.string())) != std::string::npos;)
        report.replace(at, copy.string().size(), "content");
    return {status, report};
}

// Uses EXPECT throughout, so one entry that goes unreported does not hide the results of those
// after it; the trace names the entry at fault.
TEST(ValidateContentTest, EachBrokenCopyIsReportedWithFilePathAndExpectation) {
    for (const Mutation& m : Mutations()) {
        SCOPED_TRACE(m.name);
        const Outcome outcome = ValidateCopy(m.apply);
        EXPECT_EQ(outcome.status, 1) << outcome.report;
        for (const std::string& text : m.expected) EXPECT_NE(outcome.report.find(text), std::string::npos) << outcome.report;
    }
}

// The other side of the hazard rule: the rail yard's laser grid moved elsewhere on the
// walked route (between the level's second and third points, off its gate) keeps its
// objective true.
TEST(ValidateContentTest, AnObjectiveMayNameAHazardThatLiesOnTheRoute) {
    // EditChapter1 returns a function, which is called at once on the copy's folder.
    const ContentCopy content([](const fs::path& dir) {
        EditChapter1("l3laser1", [](json& o) { o["transform"]["position"] = json::array({-1.5, 0, 62}); })(dir);
    });
    std::string report;
    // Asks the level checks alone and joins their problems, so a failure prints them all. The
    // empty string expected below means that the move upsets no other level rule either.
    for (const std::string& problem : app::CheckLevels(content.dir)) report += problem + "\n";
    EXPECT_EQ(report, "");
}

// Validating one folder must not change what another folder's validation says: the same
// copies checked in the opposite order, with an untouched copy between, read the same.
TEST(ValidateContentTest, ResultsDoNotDependOnWhatWasValidatedBefore) {
    // The empty braces make an empty function, so this is the shipped content as it stands. If
    // that already fails, comparing damaged copies proves little, so the test stops here.
    const Outcome clean = ValidateCopy({});
    ASSERT_EQ(clean.status, 0) << clean.report;
    std::vector<Outcome> forward;
    // Filled in table order, so forward[i] belongs to Mutations()[i] in the backward pass below.
    for (const Mutation& m : Mutations()) forward.push_back(ValidateCopy(m.apply));
    const Outcome cleanAfter = ValidateCopy({});
    EXPECT_EQ(cleanAfter.status, 0) << cleanAfter.report;
    // Tests before decrementing, which lets an unsigned index reach 0 without wrapping: a size of
    // 3 visits 2, 1, 0.
    for (std::size_t i = Mutations().size(); i-- > 0;) {
        SCOPED_TRACE(Mutations()[i].name);
        const Outcome again = ValidateCopy(Mutations()[i].apply);
        EXPECT_EQ(again.status, forward[i].status);
        // Whole reports are compared, which works only because ValidateCopy gives each copy's
        // folder the same name.
        EXPECT_EQ(again.report, forward[i].report);
    }
}

// The level checks on their own, first thing in the process (ctest runs every test in a
// process of its own): they read the folder they are given, clip list included, and a
// scene that does not read is reported, never passed over.
TEST(ValidateContentTest, LevelChecksAloneReportTheFolderTheyAreGiven) {
    for (const std::string name : {"wrong quota", "unknown template"}) {
        SCOPED_TRACE(name);
        // The name must match the table's exactly; the assertion below stops at a name that is not
        // found, before the end iterator is dereferenced.
        const auto m = std::find_if(Mutations().begin(), Mutations().end(), [&](const Mutation& x) { return x.name == name; });
        ASSERT_NE(m, Mutations().end());
        const ContentCopy content(m->apply);
        std::string report;
        for (const std::string& problem : app::CheckLevels(content.dir)) report += problem + "\n";
        // The last text is the telling one, the quota sentence or "NoSuchDrone"; the first is
        // merely the scene's file name.
        EXPECT_NE(report.find(m->expected.back()), std::string::npos) << report;
    }
}

}  // namespace
