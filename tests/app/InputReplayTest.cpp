/*
 * Checks that recorded input can be trusted to replay: broken files are refused with the line at
 * fault, and a run that differs from the recording's start is refused with the reason. The tests
 * write small recordings to a temporary folder, load them through InputReplay, and compare either
 * the problem text, the answer of Mismatch or the inputs at given frames. The profile fingerprint,
 * which ties a recording to the profile it began from, and the watch for hung games are tested
 * here as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/InputFormat.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/ProfileFingerprint.h"
#include "app/bot/HangWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/JournalKinds.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/JournalKinds.h"
#include "support/TempFolder.h"

namespace {

std::string StartLine(std::uint64_t seed = 7) {
    app::RecordingStart start;
    start.seed = seed;
    start.scene = "StartUp";
    start.profile = app::ProfileFingerprint({});
    return app::StartToJson(start).dump() + "\n";
}

// One file that must not load. The problem is a part of the expected message, not the whole of it.
struct BadRecording {
    const char* name;
    std::string text;
    const char* problem;
};

TEST(InputReplayTest, ABrokenRecordingIsRefusedByLine) {
    testing_support::TempFolder folder;
    // Each text is meant to fail for one reason, named by its message. The overlong line, for
    // instance, would be valid JSON: its ten million spaces stand inside the tap's brackets, so
    // its length is what is wrong. The clock case also lacks a fingerprint, so its message shows
    // that the clock is checked first.
    const BadRecording cases[] = {
        {"empty", "", "in.jsonl: empty; not a recording"},
        {"not ours", "{\"frame\": 1}\n", "in.jsonl:1: not a recording of inputs"},
        {"no seed", "{\"recording\": \"sectorclear inputs\", \"format\": 1}\n", "in.jsonl:1: its first line lacks"},
        {"not JSON", StartLine() + "{\"frame\": 3, \"tap\": [1, 2]}\n{frame\n", "in.jsonl:3: not JSON"},
        {"back in time", StartLine() + "{\"frame\": 9, \"tap\": [1, 2]}\n{\"frame\": 4, \"tap\": [1, 2]}\n",
         "in.jsonl:3: frame 4 comes after frame 9"},
        {"bad tap", StartLine() + "{\"frame\": 3, \"tap\": [1]}\n", "in.jsonl:2: \"tap\" is not two numbers"},
        {"bad input", StartLine() + "{\"frame\": 3, \"player\": {\"move\": [0, 1], \"look\": [0, \"up\"]}}\n",
         "in.jsonl:2: a player input's \"look\" is not two numbers"},
        {"after the end", StartLine() + "{\"end\": 5}\n{\"frame\": 6, \"tap\": [1, 2]}\n", "in.jsonl:3: a line after the end"},
        {"unknown line", StartLine() + "{\"frame\": 6, \"shake\": true}\n", "in.jsonl:2: neither a tap"},
        // A 10 MB line was read whole into memory; a clock far on overflowed the run's clock.
        {"a line past the cap", StartLine() + "{\"frame\": 3, \"tap\": [1, 2" + std::string(10'000'000, ' ') + "]}\n",
         "in.jsonl:2: longer than 65536 bytes; not a line of a recording"},
        {"a clock far on",
         "{\"recording\": \"sectorclear inputs\", \"format\": 2, \"version\": \"0.1.0\", \"seed\": 7, \"scene\": \"StartUp\", "
         "\"chapter\": 0, \"level\": 0, \"clock\": 9223372036854775807, \"utcOffset\": 0}\n",
         "in.jsonl:1: its first line holds a clock before 1970 or from 2200 on"},
        {"a frame past any run", StartLine() + "{\"frame\": 18446744073709551615, \"tap\": [1, 2]}\n",
         "in.jsonl:2: no \"frame\" number from 0 to 1099511627776"},
        {"no profile",
         "{\"recording\": \"sectorclear inputs\", \"format\": 2, \"version\": \"0.1.0\", \"seed\": 7, "
         "\"scene\": \"StartUp\", \"chapter\": 0, \"level\": 0, \"clock\": 0, \"utcOffset\": 0}\n",
         "in.jsonl:1: its first line lacks the fingerprint of the profile"},
    };
    for (const BadRecording& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is written under the same name, since the expected messages begin with
        // in.jsonl.
        const auto file = folder.Write("in.jsonl", c.text);
        // Made anew for each case, so a message left from the one before cannot satisfy the check.
        std::string problem;
        EXPECT_EQ(app::InputReplay::Load(file, problem), nullptr);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(InputReplayTest, ARecordingOfAnotherSeedVersionOrStartIsRefused) {
    testing_support::TempFolder folder;
    std::string problem;
    const auto replay = app::InputReplay::Load(folder.Write("in.jsonl", StartLine(7) + "{\"end\": 10}\n"), problem);
    ASSERT_NE(replay, nullptr) << problem;
    // The end line sets the length, although no input was recorded.
    EXPECT_EQ(replay->frames(), 10);
    // Starts as a copy of the recording's own start, which must match. Each check below takes a
    // fresh copy and alters one thing, so the message can come from that alone.
    app::RecordingStart run = replay->start();
    EXPECT_EQ(replay->Mismatch(run), "");
    run.seed = 8;
    EXPECT_EQ(replay->Mismatch(run), "it was recorded with --seed 7, this run has --seed 8");
    run = replay->start();
    run.version = "9.9.9";
    EXPECT_EQ(replay->Mismatch(run),
              "it was recorded by version " + replay->start().version + " of the game, this is version 9.9.9");
    run = replay->start();
    // A scene is set here as well, yet the message must name the run by its chapter and level.
    run.scene = "GameplayChapter01";
    run.chapter = 1;
    run.level = 2;
    EXPECT_EQ(replay->Mismatch(run), "it was recorded from --scene StartUp, this run starts from --chapter 1 --level 2");
}

// A profile with both numbers and text, so the tests below can change a value, its type or the
// border between key and value.
engine::MemorySettingsStore UsedProfile() {
    engine::MemorySettingsStore profile;
    profile.SetInt("TotalCash", 1150);
    profile.SetInt("PrivacyChecked", 1);
    profile.SetString("sysString", "-8584035508144109133");
    return profile;
}

// The fingerprint follows what the profile holds, not the order it was written in.
TEST(ProfileFingerprintTest, EveryChangedEntryChangesItAndNothingElseDoes) {
    const std::string used = app::ProfileFingerprint(UsedProfile().Entries());
    engine::MemorySettingsStore sameInOtherOrder;
    sameInOtherOrder.SetString("sysString", "-8584035508144109133");
    sameInOtherOrder.SetInt("PrivacyChecked", 1);
    sameInOtherOrder.SetInt("TotalCash", 1150);
    EXPECT_EQ(app::ProfileFingerprint(sameInOtherOrder.Entries()), used);
    // The length stays 16 characters however much the profile holds.
    EXPECT_EQ(used.size(), 16u);
    EXPECT_EQ(used.find("1150"), std::string::npos) << "no value in the clear";

    // Each change is small enough for a careless fingerprint to miss. The number become text keeps
    // the same digits, 1150, so the type has to count.
    const std::pair<const char*, std::function<void(engine::MemorySettingsStore&)>> changes[] = {
        {"a value", [](auto& p) { p.SetInt("TotalCash", 1151); }},
        {"a key added", [](auto& p) { p.SetInt("Grenades", 3); }},
        {"a key removed", [](auto& p) { p.Erase("PrivacyChecked"); }},
        {"a number become text", [](auto& p) { p.SetString("TotalCash", "1150"); }},
        {"text moved across the key",
         [](auto& p) {
             // Key and value joined read the same before and after: "sysString" with
             // "-8584035508144109133", then "sysString-" with "8584035508144109133". The
             // fingerprint must therefore mark where the key ends.
             p.Erase("sysString");
             p.SetString("sysString-", "8584035508144109133");
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A new copy for each case, so the changes do not add up.
        engine::MemorySettingsStore changed = UsedProfile();
        change(changed);
        EXPECT_NE(app::ProfileFingerprint(changed.Entries()), used);
    }
}

TEST(InputReplayTest, ARecordingFromAnotherProfileIsRefusedSayingWhichToUse) {
    testing_support::TempFolder folder;
    std::string problem;
    const auto fresh = app::InputReplay::Load(folder.Write("in.jsonl", StartLine() + "{\"end\": 10}\n"), problem);
    ASSERT_NE(fresh, nullptr) << problem;
    app::RecordingStart run = fresh->start();
    // The run now differs from the recording in its profile alone: the recording began from an
    // empty one, the run from a used one.
    run.profile = app::ProfileFingerprint(UsedProfile().Entries());
    EXPECT_EQ(fresh->Mismatch(run),
              "it was recorded from a fresh profile and this one is not; replay it with --profile naming a new file");

    app::RecordingStart recorded = fresh->start();
    recorded.profile = run.profile;
    // The first line alone is enough to load; neither an input nor an end line is needed.
    const auto used = app::InputReplay::Load(folder.Write("used.jsonl", app::StartToJson(recorded).dump() + "\n"), problem);
    ASSERT_NE(used, nullptr) << problem;
    EXPECT_EQ(used->Mismatch(run), "");
    // One from before fingerprints were recorded cannot be told apart, so it is refused by its format.
    recorded.format = 1;
    const auto old = app::InputReplay::Load(folder.Write("old.jsonl", app::StartToJson(recorded).dump() + "\n"), problem);
    // An older format still loads; it is Mismatch that turns it down. The profiles agree here, so
    // the format is the sole difference.
    ASSERT_NE(old, nullptr) << problem;
    EXPECT_EQ(old->Mismatch(run), "it is in recording format 1, this game reads format 2");
    // The other way round: the recording came from a used profile and the run has an empty one. A
    // new file would not help now, so the message asks for a copy and gives both fingerprints.
    run.profile = app::ProfileFingerprint({});
    EXPECT_NE(used->Mismatch(run).find("it was recorded from another profile (fingerprint " + recorded.profile +
                                       ", this one's is " + run.profile + "); replay it with --profile naming a copy"),
              std::string::npos)
        << used->Mismatch(run);
}

// A recorded input comes back bit for bit, and holds until the next change.
TEST(InputReplayTest, PlayerInputsComeBackExactlyAndHold) {
    // The numbers are hard to carry through text: fractions without an exact binary form, a very
    // small value and one near the largest a float can hold. Rounding on the way out or in would
    // show up in SameInput.
    kit::InputState aiming;
    aiming.move = {0.1f, -0.7071068f};
    aiming.look = {1e-7f, 3.4e38f};
    aiming.aimAt = glm::vec3(12.345678f, -0.000123f, 98765.43f);
    aiming.fire = aiming.aim = aiming.grenade = true;
    aiming.weaponNumber = 2;
    kit::InputState walking;
    walking.move = {0, 1};
    testing_support::TempFolder folder;
    const std::string text = StartLine() + "{\"frame\":5,\"player\":" + app::InputToJson(aiming).dump() + "}\n" +
                             "{\"frame\":9,\"player\":" + app::InputToJson(walking).dump() + "}\n";
    std::string problem;
    const auto replay = app::InputReplay::Load(folder.Write("in.jsonl", text), problem);
    ASSERT_NE(replay, nullptr) << problem;
    // Frames before the first recorded input read as the untouched state. The input of frame 5
    // then holds through 8, and that of frame 9 replaces it and holds from there on, even past the
    // recording's end.
    EXPECT_TRUE(app::SameInput(replay->PlayerAt(4), kit::InputState{}));
    EXPECT_TRUE(app::SameInput(replay->PlayerAt(5), aiming));
    EXPECT_TRUE(app::SameInput(replay->PlayerAt(8), aiming));
    EXPECT_TRUE(app::SameInput(replay->PlayerAt(9), walking));
    EXPECT_TRUE(app::SameInput(replay->PlayerAt(500), walking));
    EXPECT_EQ(replay->frames(), 9) << "without an end line, up to the last input";
}

TEST(HangWatchTest, AGameWithoutProgressIsTakenForHungAndProgressResetsIt) {
    engine::Engine engine;
    engine::Journal& journal = engine.System<engine::Journal>();
    // The limit is 10 game seconds without progress.
    app::HangWatch watch(engine, 10);
    for (int i = 0; i < 9 * 60; ++i) engine.Step(1.0f / 60);
    journal.Record(engine::journal::kPanelShown, [](engine::JournalEntry& e) { e.Add("path", "PausePanel"); });  // not progress
    // Recorded after 540 steps of 1/60 s, that is at 9 seconds, just inside the limit.
    journal.Record(game::journal::kKill, [](engine::JournalEntry& e) { e.Add("count", 1); });
    for (int i = 0; i < 9 * 60; ++i) engine.Step(1.0f / 60);
    // 18 seconds have passed in all but 9 since the kill, so this fails if the kill did not
    // restart the count.
    EXPECT_EQ(watch.Hung(), "");
    for (int i = 0; i < 2 * 60; ++i) engine.Step(1.0f / 60);
    // Two more seconds make 11 since the kill, which is past the limit. The message must name the
    // kill as the last progress, not the panel shown in the same frame.
    EXPECT_NE(watch.Hung().find("no progress for 11 game seconds"), std::string::npos) << watch.Hung();
    EXPECT_NE(watch.Hung().find("last: kill at frame 540"), std::string::npos) << watch.Hung();
}

}  // namespace
