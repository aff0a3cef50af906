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
class MediaCatalogs;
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
    // The clips, materials and controllers that names in the file are checked against;
    // null where there are none (values read outside any scene).
    virtual MediaCatalogs* media() const { return nullptr; }
};

// What reading a checked value needs once the objects exist: the targets of references
// remembered while checking.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    virtual SceneObject* ObjectOf(const ContentValue& reference) const = 0;
    virtual Component* ComponentOf(const ContentValue& reference) const = 0;
    // The engine's catalogs, which named materials and controllers come from.
    virtual MediaCatalogs* media() const { return nullptr; }
};

// What writing a component back to a scene file needs: the id of a referenced object.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual std::string IdOf(const SceneObject& object) const = 0;  // empty when outside the scene
    // The catalogs that tell a shared material (written by name) from a renderer's own.
    virtual MediaCatalogs* media() const { return nullptr; }
};

// For values read outside any scene (a material's colours, an animator's keys): there is
// nothing to refer to, and names of media are checked against `media` when given.
class NoReferences final : public FieldCheckContext, public FieldReadContext {
public:
    explicit NoReferences(MediaCatalogs* media = nullptr) : media_(media) {}
    std::optional<std::uint32_t> FindObject(std::string_view) const override { return std::nullopt; }
    std::size_t ComponentCount(std::uint32_t) const override { return 0; }
    const ComponentType& ComponentTypeOf(std::uint32_t, std::size_t) const override;
    bool HasTemplate(std::string_view) const override { return false; }
    void Remember(const ContentValue&, std::uint32_t, std::uint32_t) override {}
    SceneObject* ObjectOf(const ContentValue&) const override { return nullptr; }
    Component* ComponentOf(const ContentValue&) const override { return nullptr; }
    MediaCatalogs* media() const override { return media_; }

private:
    MediaCatalogs* media_;
};

}  // namespace engine
