/*
 * Gives the test components the names and fields that scene files use, and holds the journal their
 * callbacks write to. Probes append a line for each lifecycle step or bound call, and tests read
 * the lines back. Fields kept in a part are listed by the part itself and joined on in the
 * component's block.
 */
#include "engine/scene/SupportSceneTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"

SC_ENUM_NAMES(scenetest::Mood, {scenetest::Mood::Calm, "Calm"}, {scenetest::Mood::Angry, "Angry"},
              {scenetest::Mood::Sleepy, "Sleepy"});

namespace scenetest {

// One vector for the whole process, built on the first call; lines from an earlier test stay until
// someone clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::OnCreate() {
    // Fields are set and the whole tree exists before OnCreate, as for a tree built in code.
    Journal().push_back("OnCreate " + name() + (partner ? " sees " + partner->name() : ""));
}

void WithPart::Part::RegisterFields(engine::PartFields<Part>& r) {
    SC_FIELD(title);
    // Both slots share a type, so each row names the slot and then the member: leftSize reaches
    // left.size.
    r.Field("leftSize", &Part::left, &Slot::size);
    r.Field("rightButton", &Part::right, &Slot::button);
}

std::filesystem::path Fixtures(const std::string& sub) {
    return std::filesystem::path(SC_SOURCE_DIR) / "tests/engine/scene/fixtures" / sub;
}

}  // namespace scenetest

using scenetest::AllFields;
using scenetest::LoudProbe;
using scenetest::Probe;
using scenetest::WithPart;

SC_REGISTER_COMPONENT(Probe, "SceneTestProbe") {
    SC_FIELD(note);
    SC_FIELD(partner);
    SC_METHOD(Say);
    SC_METHOD(Count);
    SC_METHOD(Flip);
    SC_METHOD(Ping);
}

SC_REGISTER_COMPONENT(LoudProbe, "SceneTestLoudProbe") {
    SC_INHERIT(Probe);
    SC_FIELD(volume);
}

SC_REGISTER_COMPONENT(AllFields, "SceneTestAllFields") {
    SC_FIELD(flag);
    SC_FIELD(count);
    SC_FIELD(small);
    SC_FIELD(speed);
    SC_FIELD(label);
    SC_FIELD(size);
    SC_FIELD(offset);
    SC_FIELD(rect);
    SC_FIELD(tint);
    SC_FIELD(mood);
    SC_FIELD(numbers);
    SC_FIELD(words);
    SC_FIELD(waypoints);
    SC_FIELD(target);
    SC_FIELD(probe);
    SC_FIELD(spawn);
    SC_FIELD(clip);
    SC_FIELD(onFire);
    // The value is private, so it goes through the setter, which clamps to 0..1: 1.5 is stored as
    // 1.
    r.Property<float>(
        "fill", [](const AllFields& a) { return a.fill(); }, [](AllFields& a, float f) { a.SetFill(f); });
}

SC_REGISTER_COMPONENT(WithPart, "SceneTestWithPart") {
    SC_FIELD(own);
    SC_PART(WithPart::Part, part);
}
