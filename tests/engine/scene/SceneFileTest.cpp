/*
 * Checks how scene and template texts are parsed, refused and built into objects. Many tests parse
 * inline JSON through ParseScene, which knows the shared templates, then build the result into a
 * fresh Engine and look at the objects; IdsOf turns objects back into ids so that fields can be
 * written out and compared with the input. The error cases run as one parameterised test over a
 * table of texts and exact messages. The rest try the limits on nesting and object count, and
 * compare the wake-up order of a loaded scene with that of the same tree built in code.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MemoryTemplateSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SupportSceneTypes.h"
#include "engine/scene/TemplateFile.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using nlohmann::json;
using scenetest::AllFields;
using scenetest::Journal;
using scenetest::Mood;
using scenetest::Probe;

// Templates the inline scenes below may instance.
engine::MemoryTemplateSource& Templates() {
    // The store lives for the whole run, and the lambda behind filled runs only the first time
    // through, so the templates are added once however many tests call this. It needs no capture,
    // since source is static.
    static engine::MemoryTemplateSource source;
    static const bool filled = [] {
        engine::MemoryTemplateSource& s = source;
        s.Add("Enemy", R"({"version": 2, "objects": [{"id": "enemy", "name": "Enemy", "children": [
                             {"id": "gun", "components": [{"type": "SceneTestAllFields"}]}]}]})");
        s.Add("Bullet", R"({"version": 2, "objects": [{"id": "bullet"}]})");
        // The loops are accepted when they are added and refused when a scene instances them, so
        // they do not disturb tests that leave them alone.
        s.Add("Loop", R"({"version": 2, "objects": [{"id": "outer", "children": [{"template": "Loop"}]}]})");
        s.Add("LoopA", R"({"version": 2, "objects": [{"id": "a", "children": [{"template": "LoopB"}]}]})");
        s.Add("LoopB", R"({"version": 2, "objects": [{"template": "LoopA"}]})");
        return true;
    }();
    (void)filled;
    return source;
}

// The path is the file name that error texts begin with; the JSON itself comes from text. Expected
// messages below repeat the path, so they have to change together.
engine::LoadResult<engine::SceneFile> ParseScene(const std::string& text) {
    return engine::SceneFile::Parse(text, "content/scenes/Level.json", Templates());
}

// Ids of the objects just built, for writing references back out.
class IdsOf final : public engine::FieldWriteContext {
public:
    // Find gives an object's place in the tree, and built has the objects in that same order, so
    // the one indexes the other. Each id must exist in the scene, since Find's result is
    // dereferenced straight away.
    IdsOf(const engine::SceneFile& scene, const std::vector<SceneObject*>& built, std::vector<std::string> ids) {
        for (const std::string& id : ids) ids_[built[*scene.tree().Find(id)]] = id;
    }
    std::string IdOf(const SceneObject& object) const override {
        auto it = ids_.find(&object);
        return it == ids_.end() ? "" : it->second;
    }

private:
    // Keyed by address, so the map is good only while the engine that owns the objects lives.
    std::unordered_map<const SceneObject*, std::string> ids_;
};

TEST(SceneFile, EveryFieldKindReadsAndWritesBackUnchanged) {
    // In these braces a list whose elements are all pairs starting with a string becomes a JSON
    // object and any other list an array, which is why {"a", "b"} stays a list of two words. "@a"
    // refers to an object and "@b/SceneTestProbe" to a component on one. waypoints refers to the
    // same object twice, and the repeat has to survive.
    const json fields = {
        {"flag", true},
        {"count", -42},
        {"small", 200},
        {"speed", 2.5},
        {"label", "Héllo \"there\""},
        {"size", {1.5, 2.0}},
        {"offset", {1.0, -2.0, 3.0}},
        {"rect", {0.0, 0.25, 0.5, 1.0}},
        {"tint", {0.5, 0.25, 1.0, 0.75}},
        {"mood", "Angry"},
        {"numbers", {1, 2, 3}},
        {"words", {"a", "b"}},
        {"waypoints", {"@a", "@b", "@a"}},
        {"target", "@b"},
        {"probe", "@b/SceneTestProbe"},
        {"spawn", "Bullet"},
        {"clip", "shot"},
        {"onFire",
         {{{"target", "@b/SceneTestProbe"}, {"method", "Say"}, {"arg", "hi"}},
          {{"target", "@b/SceneTestProbe"}, {"method", "Count"}, {"arg", 3}},
          {{"target", "@b/SceneTestProbe"}, {"method", "Flip"}},
          {{"target", "@b/SceneTestProbe"}, {"method", "Ping"}}}},
        {"fill", 0.5},
    };
    // me refers to a and b, which come later in the list, so a reference may point forward.
    const json doc = {{"version", 2},
                      {"objects",
                       {{{"id", "me"}, {"components", {{{"type", "SceneTestAllFields"}, {"fields", fields}}}}},
                        {{"id", "a"}, {"name", "A"}},
                        {{"id", "b"}, {"name", "B"}, {"components", {{{"type", "SceneTestProbe"}}}}}}}};
    auto scene = ParseScene(doc.dump());
    ASSERT_TRUE(scene) << scene.error->ToString();

    Engine engine;
    const std::vector<SceneObject*> built = scene.value->tree().Build(engine, nullptr);
    SceneObject& me = *built[0];
    SceneObject& a = *built[1];
    SceneObject& b = *built[2];
    auto* all = me.Get<AllFields>();
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->flag);
    EXPECT_EQ(all->count, -42);
    EXPECT_EQ(all->small, 200);
    EXPECT_FLOAT_EQ(all->speed, 2.5f);
    EXPECT_EQ(all->label, "Héllo \"there\"");
    EXPECT_EQ(all->size, glm::vec2(1.5f, 2.0f));
    EXPECT_EQ(all->offset, glm::vec3(1, -2, 3));
    EXPECT_EQ(all->rect, glm::vec4(0, 0.25f, 0.5f, 1));
    EXPECT_EQ(all->tint, (engine::Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(all->mood, Mood::Angry);
    EXPECT_EQ(all->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(all->words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(all->waypoints.size(), 3u);
    EXPECT_EQ(all->waypoints[0].get(), &a);
    EXPECT_EQ(all->waypoints[1].get(), &b);
    EXPECT_EQ(all->target.get(), &b);
    EXPECT_EQ(all->probe.get(), b.Get<Probe>());
    EXPECT_EQ(all->spawn.name, "Bullet");
    EXPECT_EQ(all->clip, "shot");
    EXPECT_FLOAT_EQ(all->fill(), 0.5f);

    // Writing every registered field back gives the file's values again.
    const IdsOf ids(*scene.value, built, {"me", "a", "b"});
    const engine::ComponentType& type = *engine::ComponentRegistry::Instance().Find("SceneTestAllFields");
    for (const engine::FieldInfo& field : type.fields) {
        // Guards the list above: a field newly registered for this type fails here until it is
        // given a value there.
        ASSERT_TRUE(fields.contains(field.name)) << "the test sets every field; add " << field.name;
        // Floats are compared as the JSON numbers they are written back to, so the values above
        // are ones a float holds exactly, such as 2.5 or 0.25. A value like 0.1 would come back as
        // about 0.1000000015 and not be equal.
        EXPECT_EQ(field.write(*all, ids), fields[field.name]) << field.name;
    }

    // The bound calls run in order with their fixed arguments; a bool event passes its own.
    Journal().clear();
    // Flip has no arg in the file, so it takes the event's value: none gives off, true gives on.
    // Say and Count keep their fixed "hi" and 3 both times, hence the same four calls twice with
    // only Flip changed.
    all->onFire.Raise();
    all->onFire.Raise(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B says hi", "B counts 3", "B flips off", "B ping", "B says hi", "B counts 3",
                                                   "B flips on", "B ping"}));
}

TEST(SceneFile, APartsFieldsReadAndWriteBackUnderTheComponentsNames) {
    // The file has no nesting for the part: title is part().title, leftSize is part().left.size
    // and rightButton is part().right.button.
    const json fields = {{"own", 1}, {"title", "T"}, {"leftSize", 2}, {"rightButton", "@b"}};
    const json doc = {
        {"version", 2},
        {"objects",
         {{{"id", "me"}, {"components", {{{"type", "SceneTestWithPart"}, {"fields", fields}}}}}, {{"id", "b"}, {"name", "B"}}}}};
    auto scene = ParseScene(doc.dump());
    ASSERT_TRUE(scene) << scene.error->ToString();
    Engine engine;
    const std::vector<SceneObject*> built = scene.value->tree().Build(engine, nullptr);
    const auto* holder = built[0]->Get<scenetest::WithPart>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->own, 1);
    EXPECT_EQ(holder->part().title, "T");
    EXPECT_EQ(holder->part().left.size, 2);
    EXPECT_EQ(holder->part().right.button.get(), built[1]);
    EXPECT_EQ(holder->part().right.size, 0) << "a row's other fields are its own";

    const IdsOf ids(*scene.value, built, {"me", "b"});
    const engine::ComponentType& type = *engine::ComponentRegistry::Instance().Find("SceneTestWithPart");
    std::vector<std::string> names;
    for (const engine::FieldInfo& field : type.fields) {
        names.push_back(field.name);
        EXPECT_EQ(field.write(*holder, ids), fields[field.name]) << field.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"own", "title", "leftSize", "rightButton"}));
}

TEST(SceneFile, ObjectsKeepTheirPropertiesOrderAndDefaults) {
    // Four objects in all: root with two children, and an empty one that gets the defaults.
    // Without a name an object takes its id, and without either it is called SceneObject. The fill
    // of 7 comes out as 1.
    auto scene = ParseScene(R"({"version": 2, "objects": [
        {"id": "root", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [{"name": "First"}, {"id": "second", "active": false}],
         "components": [{"type": "SceneTestAllFields", "enabled": false, "fields": {"fill": 7}}]},
        {}
    ]})");
    ASSERT_TRUE(scene) << scene.error->ToString();
    Engine engine;
    // Gives back the roots alone, two of the four objects; the children are reached through their
    // parent.
    const auto roots = scene.value->Build(engine);
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& root = *roots[0];
    EXPECT_EQ(root.name(), "root");  // named after its id when it has no name
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(roots[1]->name(), "SceneObject");
    EXPECT_EQ(roots[1]->tag(), "Untagged");
    EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
    // Rotation is in degrees: 90 about y turns forward to +x, and a dot product of 1 between unit
    // vectors means the same direction.
    EXPECT_NEAR(glm::dot(root.transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(2));
    ASSERT_EQ(root.childCount(), 2u);
    EXPECT_EQ(root.child(0).name(), "First");
    EXPECT_EQ(root.child(1).name(), "second");
    EXPECT_FALSE(root.child(1).active());
    auto* all = root.Get<AllFields>();
    EXPECT_FALSE(all->enabled());
    EXPECT_FLOAT_EQ(all->fill(), 1.0f);  // a property goes through its setter
}

// One refused text with the whole message it must give. what names the case in test output, and
// asTemplate sends the text to the template parser instead of the scene parser.
struct BadCase {
    const char* what;
    std::string text;
    std::string error;
    bool asTemplate = false;
};

// GoogleTest finds this by the argument's type, so it must stay in BadCase's namespace; without it
// a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

// Wraps one empty object in the given number of parents, so the tree is levels + 1 deep:
// Nested(63) has 64 levels, Nested(64) has 65. Zero gives a lone object.
std::string Nested(int levels) {
    std::string text = R"({"version": 2, "objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

std::string NestedPath(int levels) {
    std::string path = "objects[0]";
    for (int i = 0; i < levels; ++i) path += ".children[0]";
    return path;
}

// Three objects: me with the fields under test, a with no components, and b with a probe, so "@a"
// is a reference that exists but lacks a SceneTestProbe. fields is pasted in as it stands and must
// be a whole JSON object; more goes after the last object and has to begin with a comma.
std::string WithAllFields(const std::string& fields, const std::string& more = "") {
    return R"({"version": 2, "objects": [{"id": "me", "components": [{"type": "SceneTestAllFields", "fields": )" + fields +
           "}]}, {\"id\": \"a\"}, {\"id\": \"b\", \"components\": [{\"type\": \"SceneTestProbe\"}]}" + more + "]}";
}

class SceneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileErrors, AreRefusedWithFilePathAndProblem) {
    const BadCase& c = GetParam();
    // The last argument names the template being parsed, so a text that instances Thing is seen as
    // a loop: Thing -> Thing.
    const std::optional<engine::LoadError> error =
        c.asTemplate ? engine::TemplateFile::Parse(c.text, "content/templates/Thing.json", Templates(), {"Thing"}).error
                     : ParseScene(c.text).error;
    ASSERT_TRUE(error.has_value()) << c.what;
    // The whole text is compared, so rewording a message or changing a path means changing its
    // case too.
    EXPECT_EQ(error->ToString(), c.error) << c.what;
}

// WithAllFields puts the component under test first on the first object, which is where this path
// points.
const std::string kField = "content/scenes/Level.json: objects[0].components[0].fields.";

// Columns count from 1 and point at the character or number that was refused. For values nested
// too deep, 26 characters come before the brackets and the opening brace is level 1, so the 200th
// bracket is level 201 and stands at column 26 + 200 = 226. 1e39 is a valid double but beyond a
// float, whose largest is about 3.4e38. 1e400 is beyond a double as well and is refused while the
// JSON is being read, so it gives a column and no field path.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{"wrong value type",
                R"({"version": 2, "objects": [{}, {}, {}, {"components": [{"type": "SceneTestProbe"},
                     {"type": "SceneTestAllFields", "fields": {"speed": "fast"}}]}]})",
                "content/scenes/Level.json: objects[3].components[1].fields.speed: expected a number, found the text "
                "\"fast\""},
        BadCase{"unknown type", R"({"version": 2, "objects": [{"components": [{"type": "Nope"}]}]})",
                "content/scenes/Level.json: objects[0].components[0].type: unknown component type \"Nope\""},
        BadCase{"unknown field", WithAllFields(R"({"colour": [1, 1, 1]})"),
                kField + "colour: SceneTestAllFields has no field \"colour\""},
        BadCase{"dangling object reference", WithAllFields(R"({"target": "@ghost"})"),
                kField + "target: reference to unknown object \"@ghost\""},
        BadCase{"reference to a component the object lacks", WithAllFields(R"({"probe": "@a"})"),
                kField + "probe: object \"@a\" has no SceneTestProbe"},
        BadCase{"wrong element in a list", WithAllFields(R"({"numbers": [1, 2, "three"]})"),
                kField + "numbers[2]: expected a whole number, found the text \"three\""},
        BadCase{"dangling reference in a list", WithAllFields(R"({"waypoints": ["@a", "@nobody"]})"),
                kField + "waypoints[1]: reference to unknown object \"@nobody\""},
        BadCase{"unknown enum name", WithAllFields(R"({"mood": "Happy"})"),
                kField + "mood: expected one of: Calm, Angry, Sleepy, found the text \"Happy\""},
        BadCase{"float out of range", WithAllFields(R"({"speed": 1e39})"), kField + "speed: number 1e+39 is out of range"},
        BadCase{"integer out of range", WithAllFields(R"({"small": 300})"), kField + "small: number 300 is out of range"},
        BadCase{"vector element out of range", WithAllFields(R"({"size": [1.5, -1e39]})"),
                kField + "size[1]: number -1e+39 is out of range"},
        BadCase{"a field written twice", WithAllFields(R"({"label": "big", "speed": 1, "label": "small"})"),
                kField + "label: the key \"label\" is written twice"},
        BadCase{"missing template field", WithAllFields(R"({"spawn": "Ghost"})"), kField + "spawn: missing template \"Ghost\""},
        BadCase{"event to an unknown method",
                WithAllFields(R"({"onFire": [{"target": "@b/SceneTestProbe", "method": "Shout"}]})"),
                kField + "onFire[0]: SceneTestProbe has no method \"Shout\""},
        BadCase{"event with the wrong argument",
                WithAllFields(R"({"onFire": [{"target": "@b/SceneTestProbe", "method": "Count", "arg": "three"}]})"),
                kField + "onFire[0]: method takes a whole number"},
        BadCase{"missing template", R"({"version": 2, "objects": [{"id": "x", "template": "Ghost"}]})",
                "content/scenes/Level.json: objects[0].template: missing template \"Ghost\""},
        BadCase{"template name leaving the folder", R"({"version": 2, "objects": [{"template": "../secrets"}]})",
                "content/scenes/Level.json: objects[0].template: template name \"../secrets\" may hold only letters, "
                "digits, spaces, '_' and '-'"},
        BadCase{"template that includes itself", R"({"version": 2, "objects": [{"template": "Loop"}]})",
                "templates/Loop.json: objects[0].children[0].template: template \"Loop\" includes itself: Loop -> Loop"},
        BadCase{"templates that include each other", R"({"version": 2, "objects": [{"template": "LoopA"}]})",
                "templates/LoopB.json: objects[0].template: template \"LoopA\" includes itself: LoopA -> LoopB -> "
                "LoopA"},
        BadCase{"override of an unknown object",
                R"({"version": 2, "objects": [{"template": "Enemy", "overrides": {"ghost/SceneTestAllFields": {}}}]})",
                "content/scenes/Level.json: objects[0].overrides[\"ghost/SceneTestAllFields\"]: template \"Enemy\" has "
                "no object \"ghost\""},
        BadCase{"override of a component the object lacks",
                R"({"version": 2, "objects": [{"template": "Enemy", "overrides": {"gun/SceneTestProbe": {}}}]})",
                "content/scenes/Level.json: objects[0].overrides[\"gun/SceneTestProbe\"]: object \"gun\" of template "
                "\"Enemy\" has no \"SceneTestProbe\""},
        BadCase{"override of an unknown field",
                R"({"version": 2, "objects": [{"template": "Enemy", "overrides": {"gun/SceneTestAllFields": {"bogus": 1}}}]})",
                "content/scenes/Level.json: objects[0].overrides[\"gun/SceneTestAllFields\"].bogus: SceneTestAllFields "
                "has no field \"bogus\""},
        BadCase{"override with the wrong value type",
                R"({"version": 2, "objects": [{"template": "Enemy", "overrides": {"gun/SceneTestAllFields": {"speed": true}}}]})",
                "content/scenes/Level.json: objects[0].overrides[\"gun/SceneTestAllFields\"].speed: expected a number, "
                "found a boolean"},
        BadCase{"overrides without a template", R"({"version": 2, "objects": [{"overrides": {}}]})",
                "content/scenes/Level.json: objects[0].overrides: only a template instance has overrides"},
        BadCase{"duplicate id", R"({"version": 2, "objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
                "content/scenes/Level.json: objects[1].children[0].id: the id \"a\" is already used by objects[0]"},
        BadCase{"id with a reference character", R"({"version": 2, "objects": [{"id": "a/b"}]})",
                "content/scenes/Level.json: objects[0].id: an id may hold only letters, digits, '_' and '-', found "
                "\"a/b\""},
        BadCase{"unknown object key", R"({"version": 2, "objects": [{"colour": 1}]})",
                "content/scenes/Level.json: objects[0].colour: unknown key \"colour\""},
        BadCase{"short vector", R"({"version": 2, "objects": [{"transform": {"position": [1, 2]}}]})",
                "content/scenes/Level.json: objects[0].transform.position: expected a list of 3 numbers, found a list "
                "of 2 values"},
        BadCase{"vector element that is no number", R"({"version": 2, "objects": [{"transform": {"scale": [1, "2", 3]}}]})",
                "content/scenes/Level.json: objects[0].transform.scale[1]: expected a number, found the text \"2\""},
        BadCase{"objects nested too deep", Nested(64),
                "content/scenes/Level.json: " + NestedPath(64) + ": objects nested deeper than 64 levels"},
        BadCase{"values nested too deep", R"({"version": 2, "objects": )" + std::string(300, '['),
                "content/scenes/Level.json: values nested deeper than 200 levels at line 1, column 226"},
        BadCase{"not JSON", R"({"version": 2, "objects": [})",
                "content/scenes/Level.json: not valid JSON at line 1, column 28: unexpected '}'"},
        BadCase{"a number beyond any double", R"({"version": 2, "objects": [], "x": 1e400})",
                "content/scenes/Level.json: not valid JSON at line 1, column 36: the number 1e400 is out of range"},
        BadCase{"not an object", "[1]",
                "content/scenes/Level.json: expected an object with \"version\" and \"objects\", found a list of 1 "
                "value"},
        BadCase{"no version", R"({"objects": []})", "content/scenes/Level.json: missing \"version\""},
        BadCase{"a later version", R"({"version": 3, "objects": []})",
                "content/scenes/Level.json: version: unsupported version 3; this build reads version 2"},
        // An old file is refused for its version alone, before any key it holds is looked at.
        BadCase{"a file of the old format",
                R"({"version": 1, "objects": [{"components": [{"type": "BoxCollider", "fields": {"Is_Trigger": true}}]}]})",
                "content/scenes/Level.json: version: unsupported version 1; this build reads version 2"},
        BadCase{"an old file with an unknown top-level key", R"({"version": 1, "objects": [], "scene": {}})",
                "content/scenes/Level.json: version: unsupported version 1; this build reads version 2"},
        BadCase{"an enum value it does not know",
                R"({"version": 2, "objects": [{"components": [{"type": "Canvas", "fields": {"space": "World_Space"}}]}]})",
                "content/scenes/Level.json: objects[0].components[0].fields.space: expected one of: overlay, camera, "
                "world, found the text \"World_Space\""},
        BadCase{"a template with two roots", R"({"version": 2, "objects": [{}, {}]})",
                "content/templates/Thing.json: objects: a template has exactly one root object, found 2", true},
        BadCase{"a template instancing itself", R"({"version": 2, "objects": [{"template": "Thing"}]})",
                "content/templates/Thing.json: objects[0].template: template \"Thing\" includes itself: Thing -> Thing", true}));

TEST(SceneFile, DeepestAllowedNestingLoads) {
    // 63 parents and the innermost object make exactly 64 levels, with the root as level 1; one
    // more is the refused case above.
    auto scene = ParseScene(Nested(63));
    ASSERT_TRUE(scene) << scene.error->ToString();
    EXPECT_EQ(scene.value->tree().maxDepth(), 64u);
}

TEST(SceneFile, TemplatesCountTowardsNestingDepth) {
    engine::MemoryTemplateSource source;
    std::string deep = Nested(60);
    // The only {} in the text is the innermost object, so this gives it an id without adding a
    // level.
    deep.replace(deep.find("{}"), 2, R"({"id": "leaf"})");
    source.Add("Tower", deep);  // 61 levels
    // The template's root takes the place of the object that instances it and adds no level: three
    // parents plus 61 make 64, which is allowed. The scene below has four parents, so 65.
    auto ok = engine::SceneFile::Parse(
        R"({"version": 2, "objects": [{"children": [{"children": [{"children": [{"template": "Tower"}]}]}]}]})", "s.json",
        source);
    EXPECT_TRUE(ok) << ok.error->ToString();
    auto tooDeep = engine::SceneFile::Parse(
        R"({"version": 2, "objects": [{"children": [{"children": [{"children": [{"children": [{"template": "Tower"}]}]}]}]}]})",
        "s.json", source);
    ASSERT_FALSE(tooDeep);
    EXPECT_EQ(tooDeep.error->ToString(),
              "s.json: objects[0].children[0].children[0].children[0].children[0].template: objects nested deeper than 64 "
              "levels once \"Tower\" is expanded");
}

TEST(SceneFile, ExpansionBeyondTheObjectLimitIsRefused) {
    // Each level instances the one below ten times: a few lines that would be ten million objects.
    engine::MemoryTemplateSource source;
    // L0 is one object, and each level above is 1 + 10 times the one below: 11, 111, and so on to
    // 11,111,111 for L7. L5 with 111,111 would still fit the limit of 200,000; L6 with 1,111,111
    // is past it.
    source.Add("L0", R"({"version": 2, "objects": [{}]})");
    for (int level = 1; level <= 7; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) children += fmt::format(R"({}{{"template": "L{}"}})", i ? "," : "", level - 1);
        source.Add(fmt::format("L{}", level), fmt::format(R"({{"version": 2, "objects": [{{"children": [{}]}}]}})", children));
    }
    auto scene = engine::SceneFile::Parse(R"({"version": 2, "objects": [{"template": "L7"}]})", "s.json", source);
    ASSERT_FALSE(scene);
    // The message is searched without its path, so the place where expansion gave up is left open.
    EXPECT_NE(scene.error->message.find("more than 200000 objects"), std::string::npos) << scene.error->ToString();
}

TEST(SceneFile, AFileOfMoreObjectsThanTheLimitStopsBeingReadAtTheLimit) {
    std::string text = R"({"version": 2, "objects": [)";
    // The <= makes 200,001 objects with indexes 0 to 200000, so the last one is the first over the
    // limit.
    for (int i = 0; i <= 200000; ++i) text += i ? ",{}" : "{}";
    text += "]}";
    auto scene = ParseScene(text);
    ASSERT_FALSE(scene);
    EXPECT_EQ(scene.error->ToString(), "content/scenes/Level.json: objects[200000]: more than 200000 objects");
}

// The same tree built in code inside a construction scope, as a game programmer would.
void BuildMenuInCode(Engine& engine) {
    // The scope holds back the wake-up calls until it ends with the function. The partner links
    // are made last, yet the expected journal has OnCreate of Root already seeing Child, which
    // works only because the calls wait.
    Engine::ConstructionScope scope(engine);
    SceneObject& root = engine.CreateObject("Root");
    Probe& rootProbe = root.Add<Probe>();
    SceneObject& child = engine.CreateObject("Child", &root);
    Probe& childProbe = child.Add<Probe>();
    SceneObject& sleeper = engine.CreateObject("Sleeper", &root);
    // Switched off before it gets its Probe, so Sleeper does not show up in the expected journal
    // at all.
    sleeper.Activate(false);
    sleeper.Add<Probe>();
    SceneObject& other = engine.CreateObject("Other");
    // This probe is off while its object is on: it still gets OnCreate, but no OnActivate or
    // Start. With the LoudProbe beside it, that makes two OnCreate entries for Other and one of
    // each of the rest.
    other.Add<Probe>().SetEnabled(false);
    other.Add<scenetest::LoudProbe>();
    rootProbe.partner = child;
    childProbe.partner = root;
}

TEST(SceneFile, LoadedSceneWakesUpLikeOneBuiltInCode) {
    engine::MemoryTemplateSource none;
    std::ifstream in(scenetest::Fixtures("good/scenes/Menu.json"));
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. If the file cannot be opened, the text is empty and the test stops at the
    // ASSERT below.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto scene = engine::SceneFile::Parse(text, "Menu.json", none);
    ASSERT_TRUE(scene) << scene.error->ToString();

    // Runs a build function as the scene Menu in a new engine with an emptied journal, so neither
    // run sees the other's entries.
    auto run = [](auto build) {
        Journal().clear();
        Engine engine;
        engine.scenes().Register("Menu", build);
        engine.scenes().Load("Menu");
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        // Copied before the local engine is destroyed, so entries made during its teardown would
        // not be in the result.
        return Journal();
    };
    const auto fromFile = run([&](Engine& e) { scene.value->Build(e); });
    const auto fromCode = run(BuildMenuInCode);
    EXPECT_EQ(fromFile, fromCode);
    // Parents come before children, with OnCreate and OnActivate done object by object, and Start
    // follows only after all of those.
    EXPECT_EQ(fromFile, (std::vector<std::string>{"OnCreate Root sees Child", "OnActivate Root", "OnCreate Child sees Root",
                                                  "OnActivate Child", "OnCreate Other", "OnCreate Other", "OnActivate Other",
                                                  "Start Root", "Start Child", "Start Other"}));
}

}  // namespace
