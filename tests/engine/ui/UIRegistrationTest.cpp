/*
 * Guards the link between the text in scene files and the UI component classes. A table lists, per
 * registered name, the C++ type and the fields and methods that must be found through
 * ComponentRegistry. A second test then reads JSON values through those field descriptions into
 * components and checks that clamping and enum names apply on that path too.
 */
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
#include "support/FieldValues.h"

namespace {

using engine::ComponentRegistry;
using engine::ComponentType;

// One registered component. The lists are what must exist, not all that may: a field missing from
// the list does not fail the test, and an empty list checks nothing.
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
    // Stops the test here when the name is unknown, because the lines below dereference type.
    ASSERT_NE(type, nullptr) << c.name;
    // Catches a name that is registered, but for a different class.
    EXPECT_EQ(type->type, c.type);
    for (const std::string& field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << c.name << "." << field;
    for (const std::string& method : c.methods) EXPECT_NE(type->FindMethod(method), nullptr) << c.name << "." << method;
}

// The strings must match the registered spelling exactly. When a field or method is renamed on
// purpose, the scene files and bound calls that use it have to change together with this table.
INSTANTIATE_TEST_SUITE_P(
    Types, UIRegistration,
    ::testing::Values(
        TypeCase{"UiRect", typeid(engine::UiRect), {"anchorMin", "anchorMax", "pivot", "offset", "size"}, {}},
        TypeCase{"Canvas", typeid(engine::Canvas), {"space", "order"}, {}},
        TypeCase{"Text",
                 typeid(engine::Text),
                 {"text", "color", "fontSize", "bold", "align", "verticalAlign", "catchesTaps"},
                 {"SetText"}},
        TypeCase{"Image",
                 typeid(engine::Image),
                 {"color", "fillAmount", "type", "fillMethod", "sprite", "preserveAspect", "catchesTaps"},
                 {"SetFillAmount"}},
        TypeCase{"Button", typeid(engine::Button), {"interactable", "onClick"}, {"Select"}},
        TypeCase{"Toggle", typeid(engine::Toggle), {"interactable", "isOn", "graphic", "onValueChanged"}, {"SetIsOn", "Select"}},
        TypeCase{"Animation", typeid(engine::Animation), {"clip", "effect", "duration", "loop"}, {"Play", "Stop"}},
        TypeCase{"ObjectActivator", typeid(engine::ObjectActivator), {}, {"Activate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// These fields hold no references, so they are read outside any scene.

TEST(UIFieldsFromSceneFiles, FillAmountIsClampedAndEnumsReadByName) {
    const ComponentType& imageType = *ComponentRegistry::Instance().Find("Image");
    engine::Image image;
    // 1.75 has to arrive as 1, which shows that reading a field applies the same limit as
    // SetFillAmount instead of writing the raw number.
    testing_support::Read(*imageType.FindField("fillAmount"), image, nlohmann::json(1.75));
    EXPECT_EQ(image.fillAmount(), 1.0f);
    testing_support::Read(*imageType.FindField("fillMethod"), image, nlohmann::json("Radial360"));
    EXPECT_EQ(image.fillMethod, engine::FillMethod::Radial360);

    const engine::FieldInfo& mode = *ComponentRegistry::Instance().Find("Canvas")->FindField("space");
    // Check returns an empty string when the value is accepted and a message when it is not. Case
    // matters: a capitalised Overlay is refused.
    EXPECT_EQ(testing_support::Check(mode, nlohmann::json("camera")), "");
    EXPECT_NE(testing_support::Check(mode, nlohmann::json("Overlay")), "") << "only the scene-file names are accepted";
    engine::Canvas canvas;
    testing_support::Read(mode, canvas, nlohmann::json("world"));
    EXPECT_EQ(canvas.space, engine::CanvasSpace::World);
}

}  // namespace
