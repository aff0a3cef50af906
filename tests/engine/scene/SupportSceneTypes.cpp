#include "engine/scene/SupportSceneTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"

SC_ENUM_NAMES(scenetest::Mood, {scenetest::Mood::Calm, "Calm"}, {scenetest::Mood::Angry, "Angry"},
              {scenetest::Mood::Sleepy, "Sleepy"});

namespace scenetest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::OnCreate() {
    // Fields are set and the whole tree exists before OnCreate, as for a tree built in code.
    Journal().push_back("OnCreate " + name() + (partner ? " sees " + partner->name() : ""));
}

std::filesystem::path Fixtures(const std::string& sub) {
    return std::filesystem::path(SC_SOURCE_DIR) / "tests/engine/scene/fixtures" / sub;
}

}  // namespace scenetest

using scenetest::AllFields;
using scenetest::LoudProbe;
using scenetest::Probe;

SC_REGISTER_COMPONENT(Probe, "SceneTestProbe") {
    r.Field("note", &Probe::note);
    r.Field("partner", &Probe::partner);
    r.Method("Say", &Probe::Say);
    r.Method("Count", &Probe::Count);
    r.Method("Flip", &Probe::Flip);
    r.Method("Ping", &Probe::Ping);
}

SC_REGISTER_COMPONENT(LoudProbe, "SceneTestLoudProbe") {
    r.Field("note", &Probe::note);
    r.Field("partner", &Probe::partner);
    r.Field("volume", &LoudProbe::volume);
    r.Method("Say", &Probe::Say);
}

SC_REGISTER_COMPONENT(AllFields, "SceneTestAllFields") {
    r.Field("flag", &AllFields::flag);
    r.Field("count", &AllFields::count);
    r.Field("small", &AllFields::small);
    r.Field("speed", &AllFields::speed);
    r.Field("label", &AllFields::label);
    r.Field("size", &AllFields::size);
    r.Field("offset", &AllFields::offset);
    r.Field("rect", &AllFields::rect);
    r.Field("tint", &AllFields::tint);
    r.Field("mood", &AllFields::mood);
    r.Field("numbers", &AllFields::numbers);
    r.Field("words", &AllFields::words);
    r.Field("waypoints", &AllFields::waypoints);
    r.Field("target", &AllFields::target);
    r.Field("probe", &AllFields::probe);
    r.Field("spawn", &AllFields::spawn);
    r.Field("clip", &AllFields::clip);
    r.Field("onFire", &AllFields::onFire);
    r.Property<float>("fill", [](const AllFields& a) { return a.fill(); }, [](AllFields& a, float f) { a.SetFill(f); });
}
