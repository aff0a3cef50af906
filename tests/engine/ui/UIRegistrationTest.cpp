#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectActivator.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/EmptyFieldContext.h"

namespace {

using engine::ComponentRegistry;
using engine::ComponentType;

struct TypeCase {
    const char* name;
    std::type_index type;
    std::vector<std::string> fields;
    std::vector<std::string> methods;
};

// The names scene files and bound calls use; a rename here breaks every scene.
class UIRegistration : public ::testing::TestWithParam<TypeCase> {};

TEST_P(UIRegistration, SceneFilesKnowTheTypeByName) {
    const TypeCase& c = GetParam();
    const ComponentType* type = ComponentRegistry::Instance().Find(c.name);
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_EQ(type->type, c.type);
    for (const std::string& field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << c.name << "." << field;
    for (const std::string& method : c.methods) EXPECT_NE(type->FindMethod(method), nullptr) << c.name << "." << method;
}

INSTANTIATE_TEST_SUITE_P(
    Types, UIRegistration,
    ::testing::Values(
        TypeCase{"UiRect", typeid(engine::UiRect),
                 {"anchorMin", "anchorMax", "pivot", "offset", "size"}, {}},
        TypeCase{"Canvas", typeid(engine::Canvas), {"space", "order"}, {}},
        TypeCase{"Text", typeid(engine::Text), {"text", "color", "fontSize", "bold", "align", "verticalAlign", "catchesTaps"},
                 {"SetText"}},
        TypeCase{"Image", typeid(engine::Image),
                 {"color", "fillAmount", "type", "fillMethod", "sprite", "preserveAspect", "catchesTaps"},
                 {"SetFillAmount"}},
        TypeCase{"Button", typeid(engine::Button), {"interactable", "onClick"}, {"Select"}},
        TypeCase{"Toggle", typeid(engine::Toggle), {"interactable", "isOn", "graphic", "onValueChanged"},
                 {"SetIsOn", "Select"}},
        TypeCase{"Animation", typeid(engine::Animation), {"clip", "effect", "duration", "loop"}, {"Play", "Stop"}},
        TypeCase{"ObjectActivator", typeid(engine::ObjectActivator), {}, {"Activate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// These fields hold no references, so they are read outside any scene.
using NoReferences = testing_support::EmptyFieldContext;

TEST(UIFieldsFromSceneFiles, FillAmountIsClampedAndEnumsReadByName) {
    const NoReferences ctx;
    const ComponentType& imageType = *ComponentRegistry::Instance().Find("Image");
    engine::Image image;
    imageType.FindField("fillAmount")->read(image, nlohmann::json(1.75), ctx);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    imageType.FindField("fillMethod")->read(image, nlohmann::json("Radial360"), ctx);
    EXPECT_EQ(image.fillMethod, engine::FillMethod::Radial360);

    const engine::FieldInfo& mode = *ComponentRegistry::Instance().Find("Canvas")->FindField("space");
    EXPECT_EQ(mode.check(nlohmann::json("camera"), ctx), "");
    EXPECT_NE(mode.check(nlohmann::json("Overlay"), ctx), "") << "only the scene-file names are accepted";
    engine::Canvas canvas;
    mode.read(canvas, nlohmann::json("world"), ctx);
    EXPECT_EQ(canvas.space, engine::CanvasSpace::World);
}

}  // namespace
