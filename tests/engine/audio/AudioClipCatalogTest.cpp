#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/EmptyFieldContext.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClipCatalog;

class AudioClipCatalogTest : public ::testing::Test {
protected:
    ~AudioClipCatalogTest() override { catalog.Clear(); }
    AudioClipCatalog& catalog = AudioClipCatalog::Instance();
};

TEST_F(AudioClipCatalogTest, GameContentLoads) {
    ASSERT_EQ(catalog.LoadFile(SC_SOURCE_DIR "/content/audio/clips.json"), "");
    EXPECT_TRUE(catalog.Contains("Click"));
    EXPECT_GT(*catalog.LengthOf("MenuMusic"), 10.0f);
}

TEST_F(AudioClipCatalogTest, BadFilesAreRefusedWithTheirPlaceAndLeaveTheCatalogAlone) {
    catalog.Add("Kept", 1.0f);
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[1, 2]", "at the top: expected an object"},
        {R"({"clip": {}})", "at clip: unknown field"},
        {R"({"clips": []})", "at clips: expected an object"},
        {R"({"clips": {"A": 1.5}})", "at clips.A: expected {\"length\": seconds}"},
        {R"({"clips": {"A": {}}})", "at clips.A.length: missing"},
        {R"({"clips": {"A": {"length": -1}}})", "at clips.A.length: expected a length in seconds above 0"},
        {R"({"clips": {"A": {"length": "long"}}})", "at clips.A.length"},
        {R"({"clips": {"A": {"length": 1, "loop": true}}})", "at clips.A.loop: unknown field"},
        {R"({"clips": {"A": {"length": 1}})", "not valid JSON"},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        const auto file = folder.Write("clips.json", c.text);
        const std::string error = catalog.LoadFile(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(catalog.Contains("Kept")) << c.text;
    }
    EXPECT_NE(catalog.LoadFile(folder.path() / "absent.json").find("cannot be read"), std::string::npos);
}

TEST_F(AudioClipCatalogTest, SceneFilesMayNameOnlyKnownClips) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* clip = type->FindField("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->kind, engine::FieldKind::AudioClip);

    const testing_support::EmptyFieldContext ctx;
    EXPECT_NE(clip->check("Click", ctx).find("no clips are loaded"), std::string::npos);
    catalog.Add("Click", 0.1f);
    EXPECT_EQ(clip->check("Click", ctx), "");
    EXPECT_EQ(clip->check(nullptr, ctx), "");
    EXPECT_NE(clip->check("Clack", ctx).find("unknown audio clip \"Clack\""), std::string::npos);
    EXPECT_NE(clip->check(3, ctx).find("expected an audio clip name"), std::string::npos);
    EXPECT_NE(clip->check("", ctx).find("expected an audio clip name"), std::string::npos);
}

}  // namespace
