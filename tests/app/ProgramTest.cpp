#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/balance/AttemptResult.h"
#include "app/HeadlessRunner.h"
#include "app/Program.h"
#include "engine/core/Engine.h"
#include "engine/settings/FailSafeSettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "game/profile/PlayerProfile.h"
#include "support/FaultyStore.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// The pointers in argv refer to the strings in args, so args must not change once they are
// collected. The program's name goes in first for that reason, and also because real arguments
// start at index 1.
Outcome Program(std::vector<std::string> args) {
    args.insert(args.begin(), "sectorclear");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Outcome run;
    run.status = app::RunProgram(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class ProgramTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    std::string Profile() const { return (folder.path() / "profile.db").string(); }
    // A profile whose first `chapters` chapters are won, as their last levels leave it.
    void WriteWonProfile(int chapters) const {
        std::filesystem::remove(Profile());
        auto store = engine::SqliteSettingsStore::Open(Profile());
        game::PlayerProfile profile(*store);
        profile.SetPrivacyChecked(1);
        profile.SetChapterUnlocked(2);
        const int episodes[2] = {5, 9};
        for (int chapter = 0; chapter < chapters; ++chapter) {
            profile.SetLevelsUnlocked(chapter, episodes[chapter] + 1);
            for (int level = 0; level < episodes[chapter]; ++level) profile.SetStars(level, chapter, 2);
        }
    }
    std::vector<std::string> Headless(std::vector<std::string> more) const {
        std::vector<std::string> args{"--headless", "--profile", Profile(), "--content", kContent.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;
};

TEST_F(ProgramTest, BadCommandLinesAreRefusedBeforeAnythingRuns) {
    const BadArgs cases[] = {
        {"nan seconds", {"--seconds", "nan"}, "--seconds"},
        {"huge seconds", {"--seconds", "1e18"}, "--seconds"},
        {"beyond double seconds", {"--seconds", "1e300"}, "--seconds"},
        {"negative seconds", {"--seconds", "-1"}, "--seconds"},
        {"negative seed", {"--seed", "-1"}, "--seed"},
        {"seed beyond 64 bits", {"--seed", "18446744073709551616"}, "--seed"},
        {"seed with an exponent", {"--seed", "1e3"}, "--seed"},
        {"empty profile", {"--profile", ""}, "--profile"},
        {"empty content folder", {"--content", ""}, "--content"},
        {"empty validate folder", {"validate", ""}, "CONTENT_DIR"},
        {"bad service setting", {"--profile", Profile(), "--service", "primary.loadSuccessRate=2"}, "primary.loadSuccessRate"},
        {"unknown service setting", {"--profile", Profile(), "--service", "primary.nosuch=1"}, "primary.nosuch"},
        {"negative clock jump", {"--clock-jump", "-1"}, "--clock-jump"},
        {"clock jump in a recording", {"--clock-jump", "25", "--record", "r.jsonl"}, "--clock-jump"},
        {"unknown skill", {"--autoplay", "--skill", "master"}, "--skill"},
        {"attempt without a level", {"--autoplay", "--attempt", "a.json"}, "--attempt"},
        {"unknown balance skill", {"balance", "--skill", "novice,master"}, "--skill"},
        // A plain range lets NaN by; a speed near 0 overflowed the pacing.
        {"nan clock jump", {"--clock-jump", "nan"}, "--clock-jump: must be a number from 0 to 8784 hours"},
        {"nan screenshot delay", {"--after", "nan"}, "--after: must be a number from 0 to 3600 seconds"},
        {"a speed near nothing", {"--speed", "1e-300"}, "--speed: must be a factor of real time from 0.01 to 10000"},
        {"a hang watch of no time", {"--hang-seconds", "1e-300"}, "--hang-seconds: must be a number from 1 to 604800"},
        {"a level past the chapter's", {"--chapter", "1", "--level", "50"}, "--level 50: chapter 1 has 5 levels"},
    };
    for (const BadArgs& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Program(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "profile.db"));
    }
}

// docs/components.md is what `validate --types` prints; write it again after changing a
// registration (the command is at the top of the file).
// --help lists every option under a group of what it is for, with examples; --version
// says which content the program reads. Neither opens a profile.
TEST_F(ProgramTest, HelpGroupsEveryOptionAndVersionNamesTheContent) {
    const Outcome help = Program({"--help", "--profile", Profile()});
    EXPECT_EQ(help.status, 0);
    for (const char* group : {"Playing:", "Window:", "Headless runs:", "The bot:", "Subcommands:", "Examples:"})
        EXPECT_NE(help.out.find(group), std::string::npos) << group << "\n" << help.out;
    EXPECT_EQ(help.out.find("Other:"), std::string::npos) << "an option without a group:\n" << help.out;
    const Outcome version = Program({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("sectorclear ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("\ncontent: /"), std::string::npos) << "a whole path: " << version.out;
    EXPECT_FALSE(std::filesystem::exists(Profile()));
}

// docs/components.md is what `validate --types` prints; write it again after changing a
// registration (the command is at the top of the file).
TEST_F(ProgramTest, TheComponentReferenceInDocsIsCurrent) {
    const Outcome run = Program({"validate", "--types"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Read in binary so that the bytes are compared as they are, line ends included.
    std::ifstream in(std::filesystem::path(SC_SOURCE_DIR) / "docs" / "components.md", std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared inside EXPECT_TRUE, so a failure prints the advice and not both documents in full.
    EXPECT_TRUE(kept == run.out)
        << "docs/components.md is stale: build/dev/src/app/sectorclear validate --types > docs/components.md";
    EXPECT_NE(run.out.find("| `trigger` (from Collider) | true/false |  | `false` |"), std::string::npos);
}

TEST_F(ProgramTest, ARefusedStartSceneEndsTheRunWithItsReason) {
    // A copy of the content, so that the broken scene never lands in the shipped folder.
    testing_support::TempFolder content;
    std::filesystem::copy(kContent, content.path(), std::filesystem::copy_options::recursive);
    content.Write("scenes/Broken.json", R"({"version": 2, "objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    const Outcome run = Program(
        {"--headless", "--profile", Profile(), "--content", content.path().string(), "--scene", "Broken", "--seconds", "1"});
    // The command line itself is fine, so the status is 1 and not 2, and the reason is in the
    // ordinary output.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("cannot start: cannot load scene \"Broken\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("NoSuchThing"), std::string::npos) << run.out;
}

TEST_F(ProgramTest, ADamagedProfileIsRefusedWithExitStatusOne) {
    // The file begins like an SQLite database but holds only zeros after that, so its opening
    // words alone do not give it away. The stream is a temporary and closes at the end of this
    // statement, before the program opens the file.
    std::ofstream(Profile(), std::ios::binary) << "SQLite format 3" << std::string(200, '\0');
    const Outcome run = Program(Headless({"--seconds", "0.1"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Profile()), std::string::npos) << run.err;
}

// A scenario (or a command line) can hand the profile text that is no UTF-8; its journal
// entry used to end the run with an exception when written to the transcript.
TEST_F(ProgramTest, BytesThatAreNoUtf8ReachTheTranscriptWithoutEndingTheRun) {
    const std::string transcript = (folder.path() / "run.jsonl").string();
    const std::string scenario = (folder.path() / "name.txt").string();
    // The byte ff cannot occur in UTF-8. The escape ends there because P is no hex digit.
    std::ofstream(scenario) << "set profile Name Ace\xffPilot\nframes 2\n";
    const Outcome run = Program(Headless({"--scenario", scenario, "--transcript", transcript}));
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(transcript);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Ace\xef\xbf\xbdPilot"), std::string::npos) << text;  // U+FFFD in its place
}

// Found by fuzzing: a chapter number past an int in the map command's scene name threw out
// of the program.
TEST_F(ProgramTest, TheMapCommandRefusesAChapterPastAnInt) {
    const Outcome run = Program(
        {"map", "GameplayChapter99999999999", "--content", kContent.string(), "-o", (folder.path() / "map.png").string()});
    EXPECT_EQ(run.status, 1);
    // The number does not fit an int, and the answer is the one for a scene that does not exist,
    // with an ordinary exit status.
    EXPECT_NE(run.err.find("no scene named \"GameplayChapter99999999999\""), std::string::npos) << run.err;
}

// An output naming the profile used to truncate it (the run exited 0 and the next start
// refused the file); the check comes before anything is opened for writing.
TEST_F(ProgramTest, OutputsThatWouldOverwriteWhatTheGameKeepsAreRefused) {
    testing_support::TempFolder content;
    std::filesystem::copy(kContent, content.path(), std::filesystem::copy_options::recursive);
    {
        auto store = engine::SqliteSettingsStore::Open(Profile());
        store->SetInt(game::keys::TotalCash, 500);
    }
    const std::string scenario = (folder.path() / "run.scenario").string();
    std::ofstream(scenario) << "frames 2\n";
    std::filesystem::create_directories(folder.path() / "sub");
    std::filesystem::create_symlink(Profile(), folder.path() / "link.db");
    const std::string dir = folder.path().string();
    const BadArgs cases[] = {
        {"the profile as a transcript", {"--transcript", Profile()}, "names the profile store"},
        {"the profile by another way", {"--record", dir + "/sub/../profile.db"}, "names the profile store"},
        {"the profile through a link", {"--transcript", dir + "/link.db"}, "names the profile store"},
        {"the profile's log", {"--transcript", Profile() + "-wal"}, "names the profile store's log"},
        {"the profile's index", {"--record", Profile() + "-shm"}, "names the profile store's index"},
        {"the content folder", {"--transcript", content.path().string()}, "lies in the content folder"},
        {"a scene file", {"--record", (content.path() / "scenes" / "StartUp.json").string()}, "lies in the content folder"},
        {"the scenario it runs", {"--scenario", scenario, "--transcript", scenario}, "names --scenario"},
        {"one file for two outputs", {"--transcript", dir + "/out.jsonl", "--record", dir + "/out.jsonl"}, "names --transcript"},
    };
    for (const BadArgs& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--headless", "--profile", Profile(), "--content", content.path().string(),
                                      "--frames",   "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Program(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
    const Outcome map = Program({"map", "GameplayChapter01", "--content", content.path().string(), "-o",
                                 (content.path() / "scenes" / "GameplayChapter01.json").string()});
    EXPECT_EQ(map.status, 2);
    EXPECT_NE(map.err.find("lies in the content folder"), std::string::npos) << map.err;
    EXPECT_EQ(engine::SqliteSettingsStore::Open(Profile())->GetInt(game::keys::TotalCash), 500);
    std::ifstream script(scenario);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(script), {}), "frames 2\n");
    EXPECT_EQ(Program({"validate", content.path().string()}).status, 0) << "the content is as it was";
}

// A transcript or recording that cannot be written whole (a full disk, a reader that quit)
// used to end the run with status 0 and a cut file.
TEST_F(ProgramTest, OutputsThatCannotBeWrittenFailTheRun) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // nobody reads
    const std::string closedPipe = "/proc/self/fd/" + std::to_string(ends[1]);
    const BadArgs cases[] = {
        {"a transcript on a full disk", {"--transcript", "/dev/full"}, "the transcript /dev/full cannot be written: No space"},
        {"a recording on a full disk", {"--record", "/dev/full"}, "the recording /dev/full cannot be written: No space"},
        {"a transcript read by nobody", {"--transcript", closedPipe}, "cannot be written: Broken pipe"},
    };
    for (const BadArgs& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> more{"--seconds", "1"};
        more.insert(more.end(), c.args.begin(), c.args.end());
        const Outcome run = Program(Headless(more));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
    close(ends[1]);
}

// A number key holding text used to read as its default, and the next write replaced it:
// text that is a whole number goes back as the number, the rest refuses the profile.
TEST_F(ProgramTest, ValuesOfTheWrongTypeArePutRightOrTheProfileIsRefused) {
    {
        auto store = engine::SqliteSettingsStore::Open(Profile());
        store->SetString(game::keys::TotalCash, "1500");
        store->SetString(game::keys::Stars(3, 1), "2");
        store->SetInt(game::keys::sysString, 638000000);
        store->SetString("Nickname", "Ace");  // not the game's: left as it is
        store->SetInt(game::keys::PrivacyChecked, 1);
    }
    const std::string scenario = (folder.path() / "cash.scenario").string();
    std::ofstream(scenario) << "frames 2\nexpect profile TotalCash 1500\nexpect profile LevelNo3Chapter1Stars 2\n";
    const Outcome run = Program(Headless({"--scenario", scenario}));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("\"TotalCash\" held the text \"1500\"; it is stored as the number 1500 again"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\"sysString\" held the number 638000000"), std::string::npos) << run.err;
    auto store = engine::SqliteSettingsStore::Open(Profile());
    EXPECT_EQ(store->GetInt(game::keys::TotalCash, -1), 1500);
    EXPECT_EQ(store->GetInt(game::keys::Stars(3, 1), -1), 2);
    EXPECT_EQ(store->GetString(game::keys::sysString), "638000000");
    EXPECT_EQ(store->GetString("Nickname"), "Ace");

    store->SetString(game::keys::GunUnlocked(2), "yes");
    store.reset();
    const Outcome refused = Program(Headless({"--seconds", "1"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("\"GunUnlocked2\" holds the text \"yes\" where the game keeps a number"), std::string::npos)
        << refused.err;
    EXPECT_EQ(engine::SqliteSettingsStore::Open(Profile())->GetString(game::keys::GunUnlocked(2)), "yes");
}

// Two copies on one profile would each write their own cash over the other's.
TEST_F(ProgramTest, ASecondCopyOnAProfileInUseIsRefused) {
    auto held = engine::SqliteSettingsStore::Open(Profile());
    held->SetInt(game::keys::TotalCash, 500);
    held->SetInt(game::keys::PrivacyChecked, 1);
    const Outcome run = Program(Headless({"--seconds", "8"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is in use by another copy of the game"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Profile()), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing ran";
    held.reset();
    EXPECT_EQ(engine::SqliteSettingsStore::Open(Profile())->Entries().size(), 2u) << "the profile is as it was";
}

// A start on a full disk plays on what the profile holds, and says at exit what is lost.
TEST_F(ProgramTest, AStartOnAFullDiskPlaysOnInMemory) {
    testing_support::SmallDisk disk;
    {
        auto store = engine::SqliteSettingsStore::Open(Profile());
        store->SetInt(game::keys::TotalCash, 500);
        store->SetInt(game::keys::PrivacyChecked, 1);
    }
    disk.Fill();
    const std::string scenario = (folder.path() / "spend.scenario").string();
    std::ofstream(scenario)
        << "expect profile TotalCash 500\nset profile TotalCash 650\nframes 2\nexpect profile TotalCash 650\n";
    const Outcome run = Program(Headless({"--scenario", scenario}));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("the disk is full; playing on"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("progress could not be saved"), std::string::npos) << run.err;
    disk.MakeRoom(1 << 20);
    EXPECT_EQ(engine::SqliteSettingsStore::Open(Profile())->GetInt(game::keys::TotalCash), 500);
}

TEST_F(ProgramTest, AHealthyRunExitsZero) {
    const Outcome run = Program(Headless({"--seconds", "0.2", "--seed", "18446744073709551615", "--hold-fire", "0"}));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("could not be saved"), std::string::npos);
}

// One attempt of the balance command: the bot plays the level, the run ends at its result,
// and the result line says how it went.
TEST_F(ProgramTest, ABalanceAttemptEndsAtTheResultAndWritesIt) {
    const std::string file = (folder.path() / "attempt.json").string();
    const Outcome run =
        Program(Headless({"--autoplay", "--chapter", "1", "--level", "1", "--seconds", "300", "--attempt", file}));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    std::string problem;
    const auto result = app::AttemptResult::Parse(line, problem);
    ASSERT_TRUE(result) << problem;
    EXPECT_EQ(result->chapter, 1);
    EXPECT_EQ(result->level, 1);
    EXPECT_EQ(result->skill, "expert");
    EXPECT_TRUE(result->won && result->finished);
    EXPECT_GE(result->stars, 1);
    EXPECT_GT(result->seconds, 5);
    EXPECT_GT(result->starLimit, 0);
    // The results began within the play time it reports: the run stopped at them, not at 300 s.
    EXPECT_EQ(run.out.find("300.00s of real time"), std::string::npos) << run.out;
}

// The bot on a profile whose chapters were won before the run: it reads them as won on
// their episode lists and ends at once, instead of waiting in the menu until the hang
// watch stops it.
TEST_F(ProgramTest, TheBotEndsAtOnceWhenTheChaptersItPlaysAreWon) {
    struct Case {
        const char* name;
        int chaptersWon;
        std::vector<std::string> args;
    };
    const Case cases[] = {{"chapter 1 won, --chapters 1", 1, {"--chapters", "1"}}, {"both won, every chapter", 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWonProfile(c.chaptersWon);
        std::vector<std::string> args{"--autoplay", "--check", "--hang-seconds", "60"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Program(Headless(args));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("autoplay: 0 levels won, 0 lost, every episode won"), std::string::npos) << run.out;
    }
}

// The bot watched in the window plays the chapters it is given, as headless: with
// --chapters 1 on a profile whose chapter 1 is won it has nothing left to play (it took
// --chapters for its first chapter and waited for chapter 2).
TEST_F(ProgramTest, TheWindowsBotPlaysTheChaptersItIsGiven) {
    WriteWonProfile(1);
    const app::WindowLauncher window = [](engine::Engine& engine, const app::WindowRequest& request, std::ostream&) {
        engine.scenes().Load(request.scene.empty() ? "StartUp" : request.scene);
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (request.beforeFrame) request.beforeFrame();
            engine.Step(1.0f / 60);
        }
        return 0;
    };
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":stand-in", 1);
    const std::vector<std::string> args{"--profile", Profile(), "--content", kContent.string(), "--autoplay", "--chapters", "1"};
    std::vector<const char*> argv{"sectorclear"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = app::RunProgram(static_cast<int>(argv.size()), argv.data(), out, err, window);
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("autoplay: 0 levels won, 0 lost, every episode won"), std::string::npos) << out.str();
}

// A profile whose writes fail (a full disk): the game keeps playing on what it has in memory
// instead of aborting out of the frame loop.
TEST(FailingProfileTest, TheGameGoesOnWhenEveryWriteFails) {
    // The store counts its writes and fails from the second on, so the consent below must be the
    // first thing written. Without it the run would wait in the start-up scene and never reach the
    // menu.
    auto durable = std::make_unique<testing_support::FaultyStore>(testing_support::FaultyStore::FailingFrom(2));
    durable->SetInt("PrivacyChecked", 1);  // consent given on an earlier run; every later write fails
    auto guard = std::make_unique<engine::FailSafeSettingsStore>(std::move(durable));
    // Taken before the guard is moved into the options. The move hands over the pointer and leaves
    // the object where it is, so the reference stays good as long as the engine lives.
    engine::FailSafeSettingsStore& profile = *guard;
    engine::EngineOptions options;
    options.settings = std::move(guard);
    engine::Engine engine(std::move(options));
    // Set only now because the reporter writes to the engine's log, and the engine has to exist
    // first.
    profile.SetReporter([&](const std::string& problem) { engine.log().Error(problem); });
    app::GameSetupOptions setup;
    setup.contentDir = kContent;
    setup.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, setup), "");
    std::ostringstream transcript;
    app::HeadlessOptions run;
    // Long enough for the menu to open and give its welcome cash, which takes under 7 seconds in
    // the set-up tests.
    run.seconds = 8;
    EXPECT_EQ(app::HeadlessRunner(engine, transcript).Run(run), 0);  // the menu's welcome cash write fails
    // The failed write is remembered as unsaved, while the cash read back below comes from memory.
    EXPECT_TRUE(profile.unsaved());
    EXPECT_EQ(game::PlayerProfile(engine.settings()).TotalCash(), 50) << "the run keeps the cash it was given";
    EXPECT_NE(transcript.str().find("disk is full"), std::string::npos) << transcript.str();
}

}  // namespace
