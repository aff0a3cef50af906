/*
 * Feeds scene documents, built as JSON values and turned into text, through the scene loader and
 * checks both outcomes. A good document is parsed, built into an engine and stepped, and its
 * sound, animator and materials are inspected along the way. Faulty ones differ from it in one
 * value and must be refused at parse time with the path of that value. Clips come from the content
 * folder, while the material is registered by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/rendering/MaterialLibrary.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/scene/MemoryTemplateSource.h"
#include "engine/scene/SceneFile.h"

namespace {

using nlohmann::json;

// Sound, look and animation components as scene files write them, read by the real loader.
class MediaSceneFileTest : public ::testing::Test {
protected:
    MediaSceneFileTest() {
        EXPECT_EQ(engine::UseMediaContent(engine.media(), SC_SOURCE_DIR "/content"), "");
        // Material names are checked while a scene is parsed, so TestStone has to be registered
        // before any test calls Parse.
        engine::Material stone;
        stone.SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
        engine.media().Get<engine::MaterialLibrary>().Register("TestStone", stone);
    }

    // The second test reaches into this document by index: on the gate, component 0 is the
    // animator, 1 the sound and 2 the look. Reordering them breaks its edits and expected paths.
    static json Scene(const json& gateFields) {
        return {
            {"version", 2},
            {"objects",
             {{{"id", "gate"},
               {"name", "Gate"},
               {"components",
                {{{"type", "Animator"}, {"fields", gateFields}},
                 {{"type", "AudioSource"}, {"fields", {{"clip", "AmbientWind"}, {"loop", true}, {"volume", 0.5}}}},
                 {{"type", "ShapeRenderer"}, {"fields", {{"shape", "Box"}, {"sharedMaterial", "TestStone"}}}}}},
               {"children", {{{"id", "door"}, {"name", "Door"}}}}},
              {{"id", "wall"}, {"components", {{{"type", "ShapeRenderer"}, {"fields", {{"sharedMaterial", "TestStone"}}}}}}}}}};
    }
    static json GateController() {
        return {{"parameters", {{{"name", "Open"}}}},
                {"states", {{{"name", "Shut"}}, {{"name", "Up"}}}},
                {"transitions", {{{"from", "Shut"}, {"to", "Up"}, {"when", {{"Open", true}}}}}}};
    }
    engine::LoadResult<engine::SceneFile> Parse(const json& doc) {
        return engine::SceneFile::Parse(doc.dump(), "content/scenes/Gate.json", templates);
    }

    // Must stay above templates, whose initialiser takes the address of this engine's media;
    // members are built in the order of declaration.
    engine::Engine engine;
    engine::MemoryTemplateSource templates{&engine.media()};
};

TEST_F(MediaSceneFileTest, ASceneBuildsPlayingSoundAnimatorAndSharedLook) {
    auto scene = Parse(Scene({{"controller", GateController()}}));
    ASSERT_TRUE(scene) << scene.error->ToString();

    const auto roots = scene.value->Build(engine);
    // Only top-level objects are returned as roots: gate and wall. The door belongs to the gate.
    ASSERT_EQ(roots.size(), 2u);
    engine::SceneObject& gate = *roots[0];

    auto* source = gate.Get<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // No step has run yet and the scene does not write playOnBegin, so building alone must start
    // the sound.
    EXPECT_TRUE(source->isPlaying()) << "playOnBegin with a clip from content/audio/clips.json";
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_EQ(engine.System<engine::Audio>().recorder()->Count(engine::AudioEventKind::Play, "AmbientWind"), 1u);

    auto* animator = gate.Get<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetBool("Open", true);
    // One step gives the animator a frame in which to follow the transition that Open allows.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(animator->IsInState("Up"));

    auto* gateLook = gate.Get<engine::ShapeRenderer>();
    auto* wallLook = roots[1]->Get<engine::ShapeRenderer>();
    ASSERT_TRUE(gateLook && wallLook);
    EXPECT_EQ(gateLook->sharedMaterial(), wallLook->sharedMaterial()) << "one material asset, shared";
    // Painting through one renderer has to show on the other, so a copy made on the way would fail
    // here.
    gateLook->sharedMaterial()->SetColor(engine::Color::Red());
    EXPECT_EQ(wallLook->drawnColor(), engine::Color::Red());
}

TEST_F(MediaSceneFileTest, UnknownNamesRefuseTheSceneWithTheFieldsPath) {
    struct Case {
        const char* what;
        json doc;
        const char* path;
        const char* message;
    };
    json unknownClip = Scene({{"controller", GateController()}});
    unknownClip["objects"][0]["components"][1]["fields"]["clip"] = "Wnid";
    json unknownMaterial = Scene({{"controller", GateController()}});
    unknownMaterial["objects"][1]["components"][0]["fields"]["sharedMaterial"] = "Marble";
    json badController = GateController();
    badController["transitions"][0]["to"] = "Down";
    // Each path follows the nesting in Scene: the clip sits in object 0, component 1, so its error
    // is at objects[0].components[1].fields.clip. The inline controller adds its own steps, down
    // to the transition's target.
    const Case cases[] = {
        {"clip", unknownClip, "objects[0].components[1].fields.clip", "unknown audio clip \"Wnid\""},
        {"material", unknownMaterial, "objects[1].components[0].fields.sharedMaterial", "unknown material \"Marble\""},
        {"controller asset", Scene({{"controller", "Portcullis"}}), "objects[0].components[0].fields.controller",
         "unknown animator controller \"Portcullis\""},
        {"inline controller", Scene({{"controller", badController}}),
         "objects[0].components[0].fields.controller.transitions[0].to", "no state named \"Down\""},
    };
    for (const Case& c : cases) {
        auto scene = Parse(c.doc);
        ASSERT_FALSE(scene) << c.what;
        EXPECT_EQ(scene.error->path, c.path) << c.what;
        EXPECT_NE(scene.error->message.find(c.message), std::string::npos) << c.what << ": " << scene.error->message;
    }
}

}  // namespace
