/*
 * Checks how the clip catalog is filled from JSON and how a scene field naming a clip is validated
 * against it. The fixture's catalog is a reference into its MediaCatalogs, so a clip added through
 * the one is visible to a check that is handed the other. Both loading and field checking report
 * through strings, where an empty string means success.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/FieldValues.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClipCatalog;

// The reference is bound by asking media for its catalog, and members are initialized in
// declaration order, so media has to stay declared above catalog.
class AudioClipCatalogTest : public ::testing::Test {
protected:
    engine::MediaCatalogs media;
    AudioClipCatalog& catalog = media.Get<engine::AudioClipCatalog>();
};

TEST_F(AudioClipCatalogTest, GameContentLoads) {
    // An assertion rather than an expectation, because the length looked up below is dereferenced
    // and exists only if the file loaded.
    ASSERT_EQ(catalog.LoadFile(SC_SOURCE_DIR "/content/audio/clips.json"), "");
    EXPECT_TRUE(catalog.Contains("Click"));
    EXPECT_GT(*catalog.LengthOf("MenuMusic"), 10.0f);
}

TEST_F(AudioClipCatalogTest, BadFilesAreRefusedWithTheirPlaceAndLeaveTheCatalogAlone) {
    // This clip is the witness for the whole loop: a load that cleared or replaced the catalog
    // before finding its error would lose it.
    catalog.Add("Kept", 1.0f);
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text gives the path down to the fault and then the problem. In the last case
    // the text is 30 characters long with its outer brace still open, so the end is reported at
    // column 31.
    const Case cases[] = {
        {"[1, 2]", "clips.json: expected an object with \"clips\""},
        {R"({"clip": {}})", "clips.json: clip: unknown key \"clip\""},
        {R"({"clips": []})", "clips.json: clips: expected an object"},
        {R"({"clips": {"A": 1.5}})", "clips.json: clips.A: expected {\"length\": seconds}"},
        {R"({"clips": {"A": {}}})", "clips.json: clips.A: missing \"length\""},
        {R"({"clips": {"A": {"length": -1}}})", "clips.json: clips.A.length: expected a length in seconds above 0"},
        {R"({"clips": {"A": {"length": "long"}}})", "clips.json: clips.A.length: expected a number"},
        {R"({"clips": {"A": {"length": 1, "loop": true}}})", "clips.json: clips.A.loop: unknown key \"loop\""},
        {R"({"clips": {"A": {"length": 1}, "A": {"length": 2}}})", "clips.json: clips.A: the key \"A\" is written twice"},
        {R"({"clips": {"A": {"length": 1}})", "clips.json: not valid JSON at line 1, column 31: unexpected end of the text"},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        const auto file = folder.Write("clips.json", c.text);
        const std::string error = catalog.LoadFile(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(catalog.Contains("Kept")) << c.text;
    }
    // A missing file is reported the same way as a bad one, through the returned text.
    EXPECT_NE(catalog.LoadFile(folder.path() / "absent.json").find("absent.json: no such file"), std::string::npos);
}

TEST_F(AudioClipCatalogTest, SceneFilesMayNameOnlyKnownClips) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* clip = type->FindField("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->kind, engine::FieldKind::AudioClip);
    // With an empty catalog the check says that nothing is loaded. Once one clip exists, a wrong
    // name is reported as unknown instead.
    EXPECT_NE(testing_support::Check(*clip, "Click", &media).find("no clips are loaded"), std::string::npos);
    catalog.Add("Click", 0.1f);
    EXPECT_EQ(testing_support::Check(*clip, "Click", &media), "");
    // Null is accepted even with no catalogs passed.
    EXPECT_EQ(testing_support::Check(*clip, nullptr), "");
    EXPECT_NE(testing_support::Check(*clip, "Clack", &media).find("unknown audio clip \"Clack\""), std::string::npos);
    // Another engine's catalogs know nothing of these clips.
    engine::MediaCatalogs other;
    EXPECT_NE(testing_support::Check(*clip, "Click", &other).find("no clips are loaded"), std::string::npos);
    // A number and an empty name are both refused with no catalogs at hand, so the form of the
    // value is judged without looking up any clip.
    EXPECT_NE(testing_support::Check(*clip, 3).find("expected an audio clip name"), std::string::npos);
    EXPECT_NE(testing_support::Check(*clip, "").find("expected an audio clip name"), std::string::npos);
}

}  // namespace
