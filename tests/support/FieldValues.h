#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"

namespace testing_support {

// A field value written as in a scene file (here as JSON), checked and read outside any
// scene: nothing to refer to. For fields that hold plain values.
class FieldValue {
public:
    explicit FieldValue(const nlohmann::json& value) {
        if (auto error = engine::ContentReader().Parse(value.dump(), "value", doc_))
            throw std::invalid_argument(error->ToString());
    }
    engine::ContentValue value() const { return doc_.root(); }

private:
    engine::ContentDocument doc_;
};

// Names of clips, materials and controllers are checked against `media` (none by default).
inline std::string Check(const engine::FieldInfo& field, const nlohmann::json& value, engine::MediaCatalogs* media = nullptr) {
    engine::NoReferences none(media);
    return field.check(FieldValue(value).value(), none);
}

inline void Read(const engine::FieldInfo& field, engine::Component& component, const nlohmann::json& value,
                 engine::MediaCatalogs* media = nullptr) {
    const engine::NoReferences none(media);
    field.read(component, FieldValue(value).value(), none);
}

}  // namespace testing_support
