#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldContext.h"

namespace testing_support {

// Checks and reads field values outside any scene: no objects, components or templates
// to refer to. For fields that hold plain values.
class EmptyFieldContext final : public engine::FieldContext {
public:
    bool HasObject(std::string_view) const override { return false; }
    std::vector<std::string> ComponentTypesOf(std::string_view) const override { return {}; }
    bool HasTemplate(std::string_view) const override { return false; }
    engine::SceneObject* ResolveObject(std::string_view) const override { return nullptr; }
};

}  // namespace testing_support
