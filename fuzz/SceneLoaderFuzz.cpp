// Feeds any bytes to the scene and template loader as a scene file and as a template file,
// and builds whatever it accepts. The loader must refuse bad input with an error, never
// crash, throw or half-build; a built tree must survive its bound calls and destruction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/MemoryTemplateSource.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateFile.h"
#include "engine/scene/TemplateRef.h"

namespace fuzzing {

// Each value is paired with its text in SC_ENUM_NAMES below, so a value added here needs a pair
// there too.
enum class Stance { Idle, Alert, Fleeing };

// A component with a field of every kind, so every reader is reachable from the input.
class FuzzProbe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    std::int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    glm::vec2 size{0, 0};
    glm::vec3 offset{0, 0, 0};
    glm::vec4 rect{0, 0, 0, 0};
    engine::Color tint;
    Stance stance = Stance::Idle;
    std::vector<float> weights;
    std::vector<std::vector<int>> grid;
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<FuzzProbe> buddy;
    engine::TemplateRef spawn;
    std::string clip;
    // Exercise raises this on each probe, which is how calls bound by the input come to run.
    engine::SceneEvent onFire;

    void Say(const std::string& text) { said += text.size(); }
    // The mask keeps the low 8 bits, so a negative n still adds between 0 and 255: -1 adds 255.
    // Casting -1 straight to size_t would add a huge number instead.
    void Count(int n) { said += static_cast<std::size_t>(n & 0xff); }
    // Overwrites a registered field, so a bound call can change what the input loaded into the
    // same component.
    void Scale(float f) { speed = f; }
    void Flip(bool on) { flag = on; }
    void Ping() { ++said; }

    // Running tally that gives the bound methods a visible effect. It is the one field not
    // registered below, and being unsigned it may wrap harmlessly.
    std::size_t said = 0;
};

}  // namespace fuzzing

SC_ENUM_NAMES(fuzzing::Stance, {fuzzing::Stance::Idle, "Idle"}, {fuzzing::Stance::Alert, "Alert"},
              {fuzzing::Stance::Fleeing, "Fleeing"});

// A field or method added to FuzzProbe needs its own entry here, or the fuzzer's input has no name
// to reach it by.
SC_REGISTER_COMPONENT(fuzzing::FuzzProbe, "FuzzProbe") {
    SC_FIELD(flag);
    SC_FIELD(count);
    SC_FIELD(small);
    SC_FIELD(big);
    SC_FIELD(speed);
    SC_FIELD(precise);
    SC_FIELD(label);
    SC_FIELD(size);
    SC_FIELD(offset);
    SC_FIELD(rect);
    SC_FIELD(tint);
    SC_FIELD(stance);
    SC_FIELD(weights);
    SC_FIELD(grid);
    SC_FIELD(waypoints);
    SC_FIELD(target);
    SC_FIELD(buddy);
    SC_FIELD(spawn);
    SC_FIELD(clip);
    SC_FIELD(onFire);
    SC_METHOD(Say);
    SC_METHOD(Count);
    SC_METHOD(Scale);
    SC_METHOD(Flip);
    SC_METHOD(Ping);
}

namespace {

// Both statics are set up on the first call, so the templates are added once and the same source
// then serves every input in the process.
engine::MemoryTemplateSource& Templates() {
    static engine::MemoryTemplateSource source;
    static const bool filled = [] {
        // References within one template: target points down to the child "lid", buddy back to the
        // root itself, and onFire binds Say with "bang", whose four letters add 4 to said.
        source.Add("Crate", R"({"version": 2, "objects": [{"id": "crate", "name": "Crate",
            "components": [{"type": "FuzzProbe", "fields": {"target": "@lid", "buddy": "@crate",
                "onFire": [{"target": "@crate/FuzzProbe", "method": "Say", "arg": "bang"}]}}],
            "children": [{"id": "lid", "name": "Lid", "components": [{"type": "FuzzProbe"}]}]}]})");
        // Nests Crate twice, then overrides a field deep inside the second copy with a reference
        // into the first, so override paths and references across nested templates are both
        // covered.
        source.Add("Stack", R"({"version": 2, "objects": [{"id": "stack", "children": [
            {"id": "bottom", "template": "Crate"},
            {"id": "top", "template": "Crate", "overrides": {"lid/FuzzProbe": {"buddy": "@bottom.crate"}}}]}]})");
        // Names itself as its own child, so a loader that followed it without a stop would never
        // finish.
        source.Add("Loop", R"({"version": 2, "objects": [{"id": "loop", "children": [{"template": "Loop"}]}]})");
        // Holds text in a float field, so an input can be well formed itself and still pull in a
        // bad template.
        source.Add("Broken", R"({"version": 2, "objects": [{"components": [{"type": "FuzzProbe", "fields": {"speed": "x"}}]}]})");
        return true;
    }();
    (void)filled;
    return source;
}

// Bound calls on whatever was built, then the tree goes again, as a scene change would.
void Exercise(engine::Engine& engine) {
    // The probes are gathered before any event is raised, so the walk over the roots is over when
    // bound calls start. The pointers are not used after the objects are destroyed.
    std::vector<fuzzing::FuzzProbe*> probes;
    for (const auto& root : engine.roots()) {
        for (auto* p : root->GetAllInChildren<fuzzing::FuzzProbe>(true)) probes.push_back(p);
    }
    for (auto* p : probes) {
        p->onFire.Raise();
        // The second raise carries a bool, so bindings are run both with and without an argument
        // from the event.
        p->onFire.Raise(true);
    }
    engine.Step(1.0f / 60);
    engine.DestroySceneObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto scene = engine::SceneFile::Parse(text, "fuzz/scenes/Input.json", Templates())) {
        // Declared inside the block, so the engine is destroyed before the parsed scene it was
        // built from.
        engine::Engine engine;
        engine.log().SetKeepLines(false);
        scene.value->Build(engine);
        Exercise(engine);
    }
    if (auto tmpl = engine::TemplateFile::Parse(text, "fuzz/templates/Input.json", Templates(), {"Input"})) {
        engine::Engine engine;
        engine.log().SetKeepLines(false);
        // One parsed template is spawned twice into the same engine, so anything the first spawn
        // wrongly changed in it would affect the second. The quaternion takes w first, which makes
        // this no rotation.
        engine.Spawn(*tmpl.value, {1, 2, 3}, glm::quat(1, 0, 0, 0));
        engine.Spawn(*tmpl.value, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        Exercise(engine);
    }
    return 0;
}
