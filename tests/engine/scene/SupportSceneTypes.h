#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/TemplateRef.h"

namespace engine {
template <typename P>
class PartFields;
}

// Component types that exist only for the scene file tests; registered in
// SupportSceneTypes.cpp under names no game type will take.
namespace scenetest {

// What the probes saw, in order; tests clear it.
std::vector<std::string>& Journal();

// Records its lifecycle and the bound calls it gets, so tests can compare a loaded scene
// with one built in code and see the order of bound calls.
class Probe : public engine::Behaviour {
public:
    std::string note;
    engine::Ref<engine::SceneObject> partner;

    void Say(const std::string& text) { Journal().push_back(name() + " says " + text); }
    void Count(int n) { Journal().push_back(name() + " counts " + std::to_string(n)); }
    void Flip(bool on) { Journal().push_back(name() + std::string(on ? " flips on" : " flips off")); }
    void Ping() { Journal().push_back(name() + " ping"); }

protected:
    void OnCreate() override;
    void OnActivate() override { Journal().push_back("OnActivate " + name()); }
    void OnBegin() override { Journal().push_back("Start " + name()); }
};

// A probe subtype, for references that ask for a base type.
class LoudProbe : public Probe {
public:
    int volume = 0;
};

enum class Mood { Calm, Angry, Sleepy };

// One field of every kind the registry knows.
class AllFields : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0;
    std::string label;
    glm::vec2 size{0, 0};
    glm::vec3 offset{0, 0, 0};
    glm::vec4 rect{0, 0, 0, 0};
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> probe;
    engine::TemplateRef spawn;
    std::string clip;  // an audio clip name
    engine::SceneEvent onFire;

    float fill() const { return fill_; }
    void SetFill(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 0;
};

// A component that keeps some of its fields in a part, one of them in the part's rows.
class WithPart : public engine::Behaviour {
public:
    struct Slot {
        int size = 0;
        engine::Ref<engine::SceneObject> button;
    };
    struct Part {
        std::string title;
        Slot left;
        Slot right;
        static void RegisterFields(engine::PartFields<Part>& r);
    };

    int own = 0;
    Part& part() { return part_; }
    const Part& part() const { return part_; }

private:
    Part part_;
};

// The fixtures folder of these tests.
std::filesystem::path Fixtures(const std::string& sub);

}  // namespace scenetest
