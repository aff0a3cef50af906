/*
 * Checks how materials are shared, copied and loaded from files, and which one a renderer ends up
 * drawing. The fixture's renderers begin with one shared material from the library, where an edit
 * reaches both; asking a renderer for its own material makes a private copy and cuts that link.
 * The later tests work on materials and the library directly, then on the reflected fields through
 * which scene files set a renderer. A name registered in one engine's library is unknown in
 * another's.
 */
#include <gtest/gtest.h>

#include "engine/core/MediaCatalogs.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MaterialLibrary.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/FieldValues.h"
#include "support/TempFolder.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialLibrary;
using engine::ShapeRenderer;

const Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};

class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        Material glow;
        glow.SetColor(Color::White());
        // Set on purpose, since a new material answers Clear rather than Black for its emission
        // colour, and tests below compare against Black.
        glow.SetColor(Material::kEmissionColor, Color::Black());
        glow.SetTexture("lava");
        engine.media().Get<engine::MaterialLibrary>().Register("Glow", glow);
        std::string error;
        // The tests hold the library's own pointer, so they can tell by identity whether a
        // renderer still draws the shared material.
        shared = engine.media().Get<engine::MaterialLibrary>().Get("Glow", error);
        for (auto* r : {&a, &b}) {
            *r = &engine.CreateObject("Ball").Add<ShapeRenderer>();
            (*r)->SetSharedMaterial(shared);
        }
    }
    engine::Engine engine;
    std::shared_ptr<Material> shared;
    ShapeRenderer* a = nullptr;
    ShapeRenderer* b = nullptr;
};

TEST_F(RendererTest, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    // The first call to material() copies the shared material and makes the copy this renderer's
    // own; the calls after it edit that copy.
    a->material().SetColor(Color::Red());
    a->material().SetColor(Material::kEmissionColor, Color::Red());
    a->material().SetTextureOffset({0, 0.4f});

    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(shared->GetColor(Material::kEmissionColor), Color::Black());
    EXPECT_EQ(shared->textureOffset(), glm::vec2(0, 0));
    EXPECT_EQ(b->drawnMaterial().color(), Color::White()) << "the other renderer still draws the shared one";
    EXPECT_EQ(a->drawnMaterial().color(), Color::Red());
    EXPECT_EQ(a->drawnMaterial().texture(), "lava") << "the copy starts from the shared material";
    EXPECT_NE(a->sharedMaterial(), shared) << "from now on the renderer draws its own";
    EXPECT_EQ(&a->material(), a->sharedMaterial().get()) << "copied once only";

    // Setting a shared material again drops the private copy together with its red tint.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->drawnMaterial().color(), Color::White());
}

TEST_F(RendererTest, TintingTheSharedMaterialTintsEveryRendererThatDrawsIt) {
    std::string error;
    EXPECT_EQ(engine.media().Get<engine::MaterialLibrary>().Get("Glow", error), shared) << "one shared material per name";
    shared->SetColor(kOrange);
    EXPECT_EQ(a->drawnMaterial().color(), kOrange);
    EXPECT_EQ(b->drawnMaterial().color(), kOrange);

    b->color = Color{0.5f, 1, 1, 1};
    // Tint and material colour multiply channel by channel: (0.5, 1, 1) times (1, 0.5, 0) gives
    // (0.5, 0.5, 0).
    EXPECT_EQ(b->drawnColor(), (Color{0.5f, 0.5f, 0, 1})) << "the renderer's tint over the material colour";
}

TEST_F(RendererTest, AMaterialMadeInCodeIsUsedAsItIs) {
    // The bomber's way: a new Standard material copies a look and becomes the renderer's.
    auto own = std::make_shared<Material>(engine::Shader::Find("Standard"));
    own->CopyFrom(*shared);
    // The renderer adopts this very object, so the emission set after the call shows in what it
    // draws, and material() has no reason to copy.
    a->SetMaterial(own);
    own->SetColor(Material::kEmissionColor, kOrange);
    EXPECT_EQ(a->drawnMaterial().GetColor(Material::kEmissionColor), kOrange);
    EXPECT_EQ(&a->material(), own.get());
    EXPECT_EQ(shared->GetColor(Material::kEmissionColor), Color::Black());
}

TEST_F(RendererTest, TheWindowSeesEveryLiveRenderer) {
    auto& rendering = engine.System<engine::Rendering>();
    EXPECT_EQ(rendering.renderers().size(), 2u);
    a->SetEnabled(false);
    EXPECT_EQ(rendering.renderers(), (std::vector<engine::Renderer*>{b}));
    a->SetEnabled(true);
    b->object().Activate(false);
    EXPECT_EQ(rendering.renderers(), (std::vector<engine::Renderer*>{a}));
    // Destruction takes effect during the step, so a must not be used after it. The list is then
    // empty because b is still inactive.
    engine.Destroy(a->object());
    engine.Step(1.0f / 60);
    EXPECT_TRUE(rendering.renderers().empty());
}

TEST(MaterialTest, CopyPropertiesTakesEveryPropertyButTheShaderAndName) {
    Material from(engine::Shader::Find("Flat"));
    from.name = "From";
    from.SetColor(kOrange);
    from.SetColor(Material::kEmissionColor, Color::Red());
    from.SetFloat("_Shine", 0.25f);
    from.SetTexture("water");
    from.SetTextureOffset({0.5f, 0.25f});
    from.SetTextureScale({2, 2});

    Material to;
    to.name = "To";
    // Present only in the target. It must be gone afterwards, which shows that the copy replaces
    // the set and does not merge into it.
    to.SetColor("_RimColor", Color::Green());
    to.CopyFrom(from);

    EXPECT_EQ(to.color(), kOrange);
    EXPECT_EQ(to.GetColor(Material::kEmissionColor), Color::Red());
    EXPECT_FLOAT_EQ(to.GetFloat("_Shine"), 0.25f);
    EXPECT_EQ(to.texture(), "water");
    EXPECT_EQ(to.textureOffset(), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(to.textureScale(), glm::vec2(2, 2));
    EXPECT_FALSE(to.HasColor("_RimColor")) << "the copy is of the whole property set";
    EXPECT_EQ(to.shader().name(), "Standard");
    EXPECT_EQ(to.name, "To");
}

TEST(MaterialTest, ShadersAreFoundByName) {
    ASSERT_NE(engine::Shader::Find("Standard"), nullptr);
    EXPECT_TRUE(engine::Shader::Find("Standard")->lit());
    // Passing a log lets the test read the complaint that goes with the null result.
    engine::Log log;
    EXPECT_EQ(engine::Shader::Find("Legacy/Bumped", log), nullptr);
    EXPECT_TRUE(log.Contains("no shader named \"Legacy/Bumped\""));
    EXPECT_EQ(Material(nullptr).shader().name(), "Standard") << "a failed Find still gives a material that tints";
    EXPECT_EQ(Material().color(), Color::White());
    EXPECT_EQ(Material().GetColor(Material::kEmissionColor), Color::Clear());
}

TEST(MaterialTest, MaterialFilesAreReadAndCheckedByName) {
    testing_support::TempFolder folder;
    // Colours may be hex text or number lists. The pair 33 is 51 / 255 = 0.2, 66 is 0.4 and 99 is
    // 0.6, and alpha is 1 when it is left out, as in the list of three below.
    folder.Write("Water.json", R"({"shader": "FlatTexture", "color": "#336699", "texture": "water",
                                  "textureScale": [4, 4], "floats": {"_Speed": 0.2},
                                  "colors": {"_EmissionColor": [0, 0, 0.5]}})");
    // This file and the next two hold one fault each: a channel above 1, a shader that does not
    // exist and a misspelt key. Their presence in the folder must not disturb the loading of
    // Water.
    folder.Write("Bad.json", R"({"colors": {"_EmissionColor": [2, 0, 0]}})");
    folder.Write("Odd.json", R"({"shader": "Toon"})");
    folder.Write("Typo.json", R"({"colour": [1, 0, 0]})");
    MaterialLibrary library;
    library.SetDirectory(folder.path());

    std::string error;
    auto water = library.Get("Water", error);
    ASSERT_TRUE(water) << error;
    EXPECT_EQ(water->shader().name(), "FlatTexture");
    EXPECT_EQ(water->color(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(water->GetColor(Material::kEmissionColor), (Color{0, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(water->GetFloat("_Speed"), 0.2f);
    EXPECT_EQ(water->textureScale(), glm::vec2(4, 4));
    EXPECT_EQ(water->name, "Water");

    struct Case {
        const char* name;
        const char* expected;
    };
    // The last two names are refused for the way they are written, not reported as unknown like
    // Lava, even though a Water.json exists.
    const Case cases[] = {
        {"Bad", "Bad.json: colors._EmissionColor: expected a colour"},
        {"Odd", "Odd.json: shader: no shader named \"Toon\""},
        {"Typo", "Typo.json: colour: unknown key \"colour\""},
        {"Lava", "unknown material \"Lava\""},
        {"../Water", "may hold only"},
        {"sub/Water", "may hold only"},
    };
    for (const Case& c : cases) {
        const std::string problem = library.Check(c.name);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.name << ": " << problem;
        EXPECT_EQ(library.Get(c.name, error), nullptr) << c.name;
    }

    // water is the library's shared object, so this tint would be seen by whoever asks next.
    // ResetShared makes the library forget it, and the next Get reads the file again.
    water->SetColor(Color::Red());
    library.ResetShared();
    EXPECT_EQ(library.Get("Water", error)->color(), (Color{0.2f, 0.4f, 0.6f, 1.0f})) << "a new run starts from the file";
}

TEST(MaterialTest, SceneFilesSetShapeTintAndSharedMaterial) {
    engine::Engine engine;
    engine.media().Get<engine::MaterialLibrary>().Register("Stone", Material());
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("ShapeRenderer");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA<engine::Renderer>());
    const engine::FieldInfo* material = type->FindField("sharedMaterial");
    const engine::FieldInfo* shape = type->FindField("shape");
    ASSERT_TRUE(material && shape && type->FindField("color"));
    // An empty string means the value is accepted.
    EXPECT_EQ(testing_support::Check(*material, "Stone", &engine.media()), "");
    engine::Engine other;
    EXPECT_NE(testing_support::Check(*material, "Stone", &other.media()), "") << "engines share no materials";
    EXPECT_NE(testing_support::Check(*material, "Marble", &engine.media()).find("unknown material \"Marble\""),
              std::string::npos);
    EXPECT_NE(testing_support::Check(*shape, "Cone").find("one of: Box, Sphere, Capsule, Cylinder, Plane"), std::string::npos);

    ShapeRenderer& r = engine.CreateObject("Rock").Add<ShapeRenderer>();
    testing_support::Read(*material, r, "Stone", &engine.media());
    testing_support::Read(*shape, r, "Sphere");
    std::string error;
    // Pointers are compared, so an equal copy would fail: the field must hold the library's own
    // material.
    EXPECT_EQ(r.sharedMaterial(), engine.media().Get<engine::MaterialLibrary>().Get("Stone", error));
    EXPECT_EQ(r.shape, engine::PrimitiveShape::Sphere);
}

}  // namespace
