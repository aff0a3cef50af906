/*
 * Checks the animation state machine from two sides: how an animator moves through a controller's
 * states as engine frames pass, and how controllers are parsed, refused, written back and found by
 * name. Both sides build on one JSON gate: the fixture parses it and attaches the result to a
 * small scene, while the controller tests feed it to the parser whole or with one edit. Parameters
 * are set between frames and drive transitions when the engine next steps, so the animator tests
 * alternate setting, running and checking.
 */
#include <gtest/gtest.h>

#include "engine/core/MediaCatalogs.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/FieldValues.h"
#include "support/TempFolder.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using nlohmann::json;

// A sliding gate: "Open" slides the door out over one second and holds it open; clearing
// "Open" shuts it; the "Break" trigger sends it to "Broken" from anywhere.
const json kGate = json::parse(R"({
  "parameters": [{ "name": "Open", "type": "Bool" }, { "name": "Break", "type": "Trigger" }],
  "entry": "Closed",
  "states": [
    { "name": "Closed" },
    { "name": "Opening", "tracks": [{ "path": "Door", "property": "localPosition",
        "keys": [{ "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] }] }] },
    { "name": "Open" },
    { "name": "Broken", "length": 0.5 }
  ],
  "transitions": [
    { "from": "Closed", "to": "Opening", "when": { "Open": true } },
    { "from": "Opening", "to": "Open", "exitTime": 1 },
    { "from": "Opening", "to": "Closed", "when": { "Open": false } },
    { "from": "Open", "to": "Closed", "when": { "Open": false } },
    { "from": "Any", "to": "Broken", "trigger": "Break" }
  ]
})");

// Parses a new controller on each call. The check is an EXPECT because gtest's ASSERT macros need
// a function that returns void.
std::shared_ptr<const AnimatorController> Gate() {
    std::string error;
    auto controller = AnimatorController::Parse(kGate.dump(), error);
    EXPECT_EQ(error, "");
    return controller;
}

// Puts the animator on "Gate" with "Door" as its child. The child's name must match the track's
// path, or the animation has nothing to move and doorX() stays put.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        gate = &engine.CreateObject("Gate");
        door = &engine.CreateObject("Door", gate);
        animator = &gate->Add<Animator>();
        // Enters the entry state at once: the first test reads "Closed" before any step.
        animator->SetController(Gate());
    }
    // Turns seconds into whole frames: Run(0.55f) is 33 steps. Rounding keeps 1/60 at one step
    // even if the float product lands just under 1. The step passed in is unscaled; the engine
    // applies its time scale itself.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Step(1.0f / 60);
    }
    float doorX() const { return door->transform().localPosition().x; }

    engine::Engine engine;
    // The engine owns the objects and the component; these pointers only borrow them.
    engine::SceneObject* gate = nullptr;
    engine::SceneObject* door = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParametersDriveTransitionsAndExitTimeEndsAState) {
    EXPECT_EQ(animator->currentStateName(), "Closed");
    Run(0.5f);
    EXPECT_TRUE(animator->IsInState("Closed"));

    animator->SetBool("Open", true);
    EXPECT_TRUE(animator->GetBool("Open"));
    // This step enters Opening with its time still at 0. The 30 steps after it reach 0.5 s, where
    // the door is halfway from 0 to 2.
    Run(1.0f / 60);
    EXPECT_TRUE(animator->IsInState("Opening")) << "a parameter set before the update shows in that frame";
    Run(0.5f);
    EXPECT_NEAR(doorX(), 1.0f, 0.05f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.03f);
    // 33 more steps make 63/60 = 1.05 s, just past the exit time of 1.
    Run(0.55f);
    EXPECT_TRUE(animator->IsInState("Open")) << "Opening ends after one pass";
    EXPECT_FLOAT_EQ(doorX(), 2.0f) << "the last key holds";

    animator->SetBool("Open", false);
    Run(1.0f / 60);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

// Disabling the component, unlike deactivating its object, keeps the state, its time and the
// parameters.
TEST_F(AnimatorTest, DisablingFreezesAndEnablingCarriesOn) {
    animator->SetBool("Open", true);
    Run(0.5f);
    const float frozenTime = animator->normalizedTime();
    const float frozenX = doorX();

    animator->SetEnabled(false);
    Run(2.0f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), frozenTime);
    EXPECT_FLOAT_EQ(doorX(), frozenX);

    animator->SetEnabled(true);
    // One of the first 30 steps entered Opening, so 29/60 s had passed; 36 more make 65/60 s and
    // end the state. Starting over would leave it at about 0.6 s, still in Opening.
    Run(0.6f);
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimatorTest, ScaledTimeDrivesTheAnimation) {
    animator->SetBool("Open", true);
    Run(1.0f / 60);
    engine.time().SetScale(0);
    // Frames still run at scale 0 but add no animation time, so the state entered one step earlier
    // stays at exactly 0.
    Run(1.0f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    engine.time().SetScale(2);
    // 27 steps at double speed make 0.9 s, so the door is at 0.9 * 2 = 1.8. The six steps after
    // that add 0.2 s and pass the exit time.
    Run(0.45f);
    EXPECT_NEAR(doorX(), 1.8f, 0.05f);
    Run(0.1f);
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimatorTest, ReactivatingTheObjectStartsOverUnlessTheStateIsKept) {
    animator->SetBool("Open", true);
    Run(1.5f);
    ASSERT_TRUE(animator->IsInState("Open"));

    // No step runs between the two calls, so the reset comes from the activation change itself,
    // not from a later update.
    gate->Activate(false);
    gate->Activate(true);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FALSE(animator->GetBool("Open")) << "parameters go back to their defaults";

    // The reset left the gate in Closed with "Open" false, so it has to be opened again before
    // there is a state worth keeping.
    animator->keepStateOnDisable = true;
    animator->SetBool("Open", true);
    Run(1.5f);
    gate->Activate(false);
    gate->Activate(true);
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndAnyStateDoesNotReenterItsTarget) {
    animator->SetTrigger("Break");
    Run(1.0f / 60);
    EXPECT_TRUE(animator->IsInState("Broken"));
    // 60 steps are two passes of this 0.5 s state, so the normalized time reads about 2: it counts
    // on past 1 instead of stopping or wrapping. Entering the state again would set it back to 0.
    Run(1.0f);
    EXPECT_GT(animator->normalizedTime(), 1.9f) << "Broken is not entered again every frame";

    // Jumps without a transition. A trigger still pending would send the gate back to Broken
    // within the next 12 steps.
    animator->Play("Closed");
    Run(0.2f);
    EXPECT_TRUE(animator->IsInState("Closed")) << "the trigger was used up";

    animator->SetTrigger("Break");
    // Withdrawn before a frame could use it, so no transition follows.
    animator->ResetTrigger("Break");
    Run(0.2f);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(AnimatorTest, UnknownParametersAreIgnoredWithOneLogLineEach) {
    for (int i = 0; i < 3; ++i) animator->SetBool("Disapper", true);
    animator->SetBool("Break", true);  // a trigger, not a bool
    EXPECT_FALSE(animator->GetBool("Disapper"));
    // Three sets and one read of the same unknown name leave a single line.
    EXPECT_EQ(engine.log().Count("\"Disapper\" ignored"), 1u);
    EXPECT_EQ(engine.log().Count("\"Break\" ignored, the parameter is of another type"), 1u);

    Animator& bare = engine.CreateObject("Bare").Add<Animator>();
    bare.SetBool("Open", true);
    EXPECT_TRUE(engine.log().Contains("it has no controller"));
    EXPECT_EQ(bare.currentStateName(), "");
    engine.Step(1.0f / 60);  // a bare animator is harmless in the frame
}

// Each case breaks one thing in a copy of the gate. The parser must return null and name the place
// by its JSON path.
TEST(AnimatorControllerTest, BadControllersAreRefusedWithWhereTheProblemIs) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // Only a part of the message, matched with find().
        const char* expected;
    };
    // Indices follow the order in kGate: states[2] is "Open", transitions[4] is the one from
    // "Any". The "falling keys" case sets the second time to 0, equal to the first, so equal times
    // are refused too.
    const Case cases[] = {
        {"unknown field", [](json& j) { j["layers"] = 1; }, "layers: unknown key \"layers\""},
        {"no states", [](json& j) { j["states"] = json::array(); }, "states: a controller needs at least one state"},
        {"duplicate state", [](json& j) { j["states"][2]["name"] = "Closed"; },
         "states[2].name: state \"Closed\" is declared twice"},
        {"state named Any", [](json& j) { j["states"][0]["name"] = "Any"; }, "states[0].name"},
        {"unknown entry", [](json& j) { j["entry"] = "Ajar"; }, "entry: no state named \"Ajar\""},
        {"unknown target", [](json& j) { j["transitions"][1]["to"] = "Shut"; }, "transitions[1].to: no state named \"Shut\""},
        {"unknown source", [](json& j) { j["transitions"][0]["from"] = "Shut"; }, "transitions[0].from"},
        {"unknown parameter",
         [](json& j) {
             // A braced pair led by a string becomes an object here, {"Opn": true}, not a nested
             // array.
             j["transitions"][0]["when"] = {{"Opn", true}};
         },
         "transitions[0].when.Opn: no parameter named \"Opn\""},
        {"trigger as condition",
         [](json& j) {
             j["transitions"][0]["when"] = {{"Break", true}};
         },
         "is a trigger"},
        {"bool as trigger", [](json& j) { j["transitions"][4]["trigger"] = "Open"; },
         "transitions[4].trigger: \"Open\" is not a trigger"},
        {"no condition", [](json& j) { j["transitions"][0].erase("when"); }, "transitions[0]: a transition needs"},
        {"falling keys", [](json& j) { j["states"][1]["tracks"][0]["keys"][1]["time"] = 0; },
         "states[1].tracks[0].keys[1].time: key times must rise"},
        {"unknown property", [](json& j) { j["states"][1]["tracks"][0]["property"] = "colour"; },
         "states[1].tracks[0].property: expected one of: localPosition"},
        {"bad key value",
         [](json& j) {
             // Two numbers, where a position takes three.
             j["states"][1]["tracks"][0]["keys"][0]["value"] = {1, 2};
         },
         "states[1].tracks[0].keys[0].value"},
        {"negative length", [](json& j) { j["states"][3]["length"] = -1; }, "states[3].length"},
        {"trigger default", [](json& j) { j["parameters"][1]["default"] = true; },
         "parameters[1].default: a trigger has no default"},
        {"duplicate parameter", [](json& j) { j["parameters"][1]["name"] = "Open"; },
         "parameters[1].name: parameter \"Open\" is declared twice"},
    };
    for (const Case& c : cases) {
        json j = kGate;
        c.edit(j);
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(j.dump(), error), nullptr) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AnimatorControllerTest, WritesBackWhatItReads) {
    std::string error;
    auto first = AnimatorController::Parse(kGate.dump(), error);
    ASSERT_TRUE(first) << error;
    auto second = AnimatorController::Parse(first->ToJson().dump(), error);
    ASSERT_TRUE(second) << error;
    // Compares the two written forms with each other, not with kGate, so the writer may spell out
    // defaults the source leaves away.
    EXPECT_EQ(first->ToJson(), second->ToJson());
    EXPECT_FLOAT_EQ(second->state(second->FindState("Opening")).length, 1.0f) << "length defaults to the last key";
    EXPECT_EQ(second->state(second->entryState()).name, "Closed");
}

// The field takes a name, resolved through the engine's library, or a whole controller as JSON, or
// null. An empty string from Check means the value was accepted.
TEST(AnimatorControllerTest, SceneFilesNameAControllerOrWriteOneInPlace) {
    engine::Engine engine;
    auto& library = engine.media().Get<engine::AnimatorControllerLibrary>();
    testing_support::TempFolder folder;
    folder.Write("Gate.json", kGate.dump());
    folder.Write("Broken.json", R"({"states": []})");
    library.SetDirectory(folder.path());

    const engine::FieldInfo* field = engine::ComponentRegistry::Instance().Find("Animator")->FindField("controller");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(testing_support::Check(*field, "Gate", &engine.media()), "");
    // Written in place, a controller needs no library, so no media is passed.
    EXPECT_EQ(testing_support::Check(*field, kGate), "");
    EXPECT_EQ(testing_support::Check(*field, nullptr), "");
    EXPECT_NE(testing_support::Check(*field, "Portcullis", &engine.media()).find("unknown animator controller \"Portcullis\""),
              std::string::npos);
    // The file exists but its content is refused; the message leads with the file name, then the
    // JSON path.
    EXPECT_NE(testing_support::Check(*field, "Broken", &engine.media()).find("Broken.json: states"), std::string::npos);
    EXPECT_NE(testing_support::Check(*field, "../Gate", &engine.media()).find("may hold only"), std::string::npos)
        << "names never leave the folder";
    EXPECT_NE(testing_support::Check(*field, json{{"states", 1}}).find("states: expected a list"), std::string::npos);

    std::string error;
    auto named = library.Find("Gate", error);
    ASSERT_TRUE(named);
    EXPECT_EQ(named, library.Find("Gate", error)) << "one controller per name";
    EXPECT_EQ(named->name(), "Gate");

    Animator& animator = engine.CreateObject("Gate").Add<Animator>();
    testing_support::Read(*field, animator, "Gate", &engine.media());
    // Compares pointers: the animator shares the library's instance instead of parsing its own.
    EXPECT_EQ(animator.controller(), named);
    EXPECT_EQ(animator.currentStateName(), "Closed");

    // Its library was never given the folder, so the same name is unknown there.
    engine::Engine other;  // shares nothing with the first
    EXPECT_NE(testing_support::Check(*field, "Gate", &other.media()), "");
}

}  // namespace
