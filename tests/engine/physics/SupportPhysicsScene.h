/*
 * Gives physics tests a running engine, short ways to place colliders and bodies, and a listener
 * that counts what they report. A test makes objects with Object, adds parts through Box, Sphere
 * or Body, attaches a Recorder where it wants to listen, then calls StepPhysics and reads the
 * counts. The helpers return references, so a test can go on changing what they made.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Records every physics message it hears, by the other collider's object name.
class Recorder : public engine::Behaviour {
public:
    // Keyed by name, so objects that share a name share a count. The log keeps the order of
    // messages across the kinds, which the counts lose.
    std::map<std::string, int> enters, stays, exits, collisions;
    std::vector<engine::Contact> hits;
    std::vector<std::string> log;

    void OnTriggerEntered(engine::Collider& other) override { Note(enters, "enter ", other); }
    void OnTriggerInside(engine::Collider& other) override { Note(stays, "stay ", other); }
    void OnTriggerLeft(engine::Collider& other) override { Note(exits, "exit ", other); }
    void OnContact(const engine::Contact& c) override {
        hits.push_back(c);
        Note(collisions, "hit ", *c.collider);
    }

private:
    // The map's operator[] starts a missing name at 0, so the first message brings it to 1.
    void Note(std::map<std::string, int>& counts, const char* what, engine::Collider& other) {
        ++counts[other.object().name()];
        log.push_back(what + other.object().name());
    }
};

// An engine with helpers for placing bodies; frames step at the fixed rate, so one
// Step is one physics step.
class PhysicsScene {
public:
    // Shares its name with the namespace. A name before :: is looked up among namespaces and types
    // only, so engine::Physics still means the namespace inside this class.
    engine::Engine engine;

    engine::Physics& physics() { return engine.System<engine::Physics>(); }

    engine::SceneObject& Object(const std::string& name, glm::vec3 position, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = engine.CreateObject(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    // Adds a component with its fields set before it goes live, as a scene file does.
    template <typename T, typename Setup>
    T& Add(engine::SceneObject& o, Setup&& setup) {
        // Must stay open until setup has run; it closes on return, when the fields already hold
        // their values.
        engine::Engine::ConstructionScope scope(engine);
        T& c = o.Add<T>();
        setup(c);
        return c;
    }
    engine::BoxCollider& Box(engine::SceneObject& o, glm::vec3 size, bool trigger = false) {
        return Add<engine::BoxCollider>(o, [&](engine::BoxCollider& c) {
            c.size = size;
            c.trigger = trigger;
        });
    }
    engine::SphereCollider& Sphere(engine::SceneObject& o, float radius, bool trigger = false) {
        return Add<engine::SphereCollider>(o, [&](engine::SphereCollider& c) {
            c.radius = radius;
            c.trigger = trigger;
        });
    }
    engine::PhysicsBody& Body(engine::SceneObject& o, bool kinematic = false, bool gravity = true) {
        return Add<engine::PhysicsBody>(o, [&](engine::PhysicsBody& rb) {
            rb.kinematic = kinematic;
            rb.gravity = gravity;
        });
    }
    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(engine::Time::kPhysicsStep);
    }
};

}  // namespace physics_test
