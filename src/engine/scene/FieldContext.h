#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentDocument.h"

namespace engine {

class Component;
class ComponentType;
class SceneObject;

// What a scene loader offers a field while it checks a value, before anything is built.
// Objects are named by the ids written in the file being loaded ("@id" in field values);
// a reference found valid is remembered on the value, so reading it needs no look-up.
class FieldCheckContext {
public:
    virtual ~FieldCheckContext() = default;

    // The object of that id (an index into the file's objects), if there is one.
    virtual std::optional<std::uint32_t> FindObject(std::string_view id) const = 0;
    virtual std::size_t ComponentCount(std::uint32_t object) const = 0;
    virtual const ComponentType& ComponentTypeOf(std::uint32_t object, std::size_t component) const = 0;
    virtual bool HasTemplate(std::string_view name) const = 0;
    virtual void Remember(const ContentValue& reference, std::uint32_t object, std::uint32_t component) = 0;
};

// What reading a checked value needs once the objects exist: the targets of references
// remembered while checking.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    virtual SceneObject* ObjectOf(const ContentValue& reference) const = 0;
    virtual Component* ComponentOf(const ContentValue& reference) const = 0;
};

// What writing a component back to a scene file needs: the id of a referenced object.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual std::string IdOf(const SceneObject& object) const = 0;  // empty when outside the scene
};

// For values read outside any scene (a material's colours, an animator's keys): there is
// nothing to refer to.
class NoReferences final : public FieldCheckContext, public FieldReadContext {
public:
    std::optional<std::uint32_t> FindObject(std::string_view) const override { return std::nullopt; }
    std::size_t ComponentCount(std::uint32_t) const override { return 0; }
    const ComponentType& ComponentTypeOf(std::uint32_t, std::size_t) const override;
    bool HasTemplate(std::string_view) const override { return false; }
    void Remember(const ContentValue&, std::uint32_t, std::uint32_t) override {}
    SceneObject* ObjectOf(const ContentValue&) const override { return nullptr; }
    Component* ComponentOf(const ContentValue&) const override { return nullptr; }
};

}  // namespace engine
