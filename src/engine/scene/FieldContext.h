#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// What a scene loader offers a field while it checks and reads references. Ids are the
// stable object ids of the file being loaded ("@id" in field values).
class FieldContext {
public:
    virtual ~FieldContext() = default;

    // Checking, before anything is built.
    virtual bool HasObject(std::string_view id) const = 0;
    // The registered component type names on that object, in order; empty when none.
    virtual std::vector<std::string> ComponentTypesOf(std::string_view id) const = 0;
    virtual bool HasTemplate(std::string_view name) const = 0;

    // Reading, once the objects exist. Only called for references that passed the check.
    virtual SceneObject* ResolveObject(std::string_view id) const = 0;
};

// What writing a component back to a scene file needs: the id of a referenced object.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual std::string IdOf(const SceneObject& object) const = 0;  // empty when outside the scene
};

}  // namespace engine
