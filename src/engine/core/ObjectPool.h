#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class SceneObject;

// Recycles instances of templates that a scene spawns by the hundred (bullets, hit effects):
// a released instance is switched off at the end of the frame, as a destroyed one would be
// removed, and the next spawn of its template switches it on again at the new place
// instead of building a new tree. Components see an ordinary OnDeactivate and OnActivate,
// so whatever a reused instance must start afresh with belongs in OnActivate; OnCreate
// and OnBegin run once per instance. Instances belong to the scene and go with it.
class ObjectPool : public EngineSystem {
public:
    explicit ObjectPool(Engine& engine) : engine_(engine) {}

    // A live instance of the template at the given place (a root object), or null with a
    // log line when there is no such template.
    SceneObject* Spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation);
    // The same, turned as the template's root is.
    SceneObject* SpawnAsBuilt(const std::string& templateName, glm::vec3 position);
    // Takes an instance out of play at the end of this frame and keeps it for reuse. An
    // object the pool did not make is destroyed instead; releasing twice changes nothing.
    void Release(SceneObject& object);
    // Instances waiting for reuse.
    std::size_t idleCount(const std::string& templateName) const;
    // Instances put in play so far, new or reused (a benchmark's shots fired).
    std::uint64_t placedCount(const std::string& templateName) const;

    void OnEndOfFrame() override;
    void OnSceneUnloading() override;

private:
    // Marks an instance the pool made, and which template it is of.
    class Member : public Component {
    public:
        std::uint32_t kind = 0;
        bool released = false;
    };

    struct Kind {
        std::vector<Ref<SceneObject>> idle;
        glm::quat builtRotation{1, 0, 0, 0};  // the template root's own
        std::uint64_t placed = 0;
    };

    std::uint32_t KindOf(const std::string& templateName);
    SceneObject* Place(const std::string& templateName, glm::vec3 position, const glm::quat* rotation);
    SceneObject* Build(const std::string& templateName, Kind& kind);

    Engine& engine_;
    std::unordered_map<std::string, std::uint32_t> kinds_;
    std::vector<Kind> kindList_;               // by the index kinds_ gives
    std::vector<Ref<SceneObject>> released_;   // this frame, switched off at its end
    std::vector<Ref<SceneObject>> releasing_;  // the list being switched off
};

}  // namespace engine
