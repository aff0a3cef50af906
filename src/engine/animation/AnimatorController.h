#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // Bool only
};

struct AnimationKey {
    float time = 0;  // seconds into the state
    glm::vec3 value{0};
};

// Moves one property of the animator's object, or of a child named by path ("Door",
// "Frame/Door"), along keys with straight-line steps between them.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // ascending times, at least one

    glm::vec3 Sample(float time) const;
};

struct AnimatorState {
    std::string name;
    float length = 0;   // seconds of one pass; 0 means "the last key's time, or 1 without keys"
    bool loop = false;  // a looping state starts its tracks over after each pass
    float speed = 1;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorCondition {
    std::string parameter;  // a Bool parameter
    bool value = true;
};

// Leaves `from` (or any state, with from "Any") for `to` on the first update at which
// every condition holds, the trigger (if any) is set, and the state has run for at least
// `exitTime` passes (if set). A transition needs at least one of these.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::string trigger;
    std::optional<float> exitTime;
};

// A state machine for animators: named states, bool and trigger parameters, transitions
// between states and an entry state. Made once and shared by every animator that uses it;
// it never changes after Create.
class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any";

    struct Definition {
        std::vector<AnimatorParameter> parameters;
        std::vector<AnimatorState> states;
        std::vector<AnimatorTransition> transitions;
        std::string entry;  // the first state when empty
    };

    // Null, with the reason and where it is ("transitions[2].to: ..."), when the
    // definition does not hold together.
    static std::shared_ptr<const AnimatorController> Create(Definition definition, std::string& error, std::string name = {});
    // The same from a controller file's top value; throws ContentProblem with the JSON path:
    //   { "parameters": [{ "name": "Open", "type": "Bool", "default": false }, { "name": "Die", "type": "Trigger" }],
    //     "entry": "Closed",
    //     "states": [{ "name": "Closed" },
    //                { "name": "Opening", "length": 1, "tracks": [{ "path": "Door", "property": "localPosition",
    //                    "keys": [{ "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] }] }] },
    //                { "name": "Open" }],
    //     "transitions": [{ "from": "Closed", "to": "Opening", "when": { "Open": true } },
    //                     { "from": "Opening", "to": "Open", "exitTime": 1 },
    //                     { "from": "Any", "to": "Closed", "trigger": "Die" }] }
    static std::shared_ptr<const AnimatorController> Read(const ContentValue& value, std::string name = {});
    // From JSON text, as Create reports.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, std::string& error, std::string name = {});
    nlohmann::json ToJson() const;

    // The asset name, empty for one written into a scene file.
    const std::string& name() const { return name_; }
    const Definition& definition() const { return definition_; }

    // Looked up once per animator; -1 when there is none.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int entryState() const { return entry_; }
    const AnimatorState& state(int index) const { return definition_.states[static_cast<std::size_t>(index)]; }
    const AnimatorParameter& parameter(int index) const { return definition_.parameters[static_cast<std::size_t>(index)]; }
    std::size_t parameterCount() const { return definition_.parameters.size(); }

    // Transitions with their names looked up, in the order they are tried.
    struct Rule {
        int to = -1;
        std::vector<std::pair<int, bool>> conditions;  // parameter index, wanted value
        int trigger = -1;
        std::optional<float> exitTime;
    };
    const std::vector<Rule>& anyStateRules() const { return anyRules_; }
    const std::vector<Rule>& rulesFrom(int state) const { return rules_[static_cast<std::size_t>(state)]; }

private:
    AnimatorController() = default;
    static std::shared_ptr<const AnimatorController> Make(Definition definition, std::string name);
    void Build();

    std::string name_;
    Definition definition_;
    int entry_ = 0;
    std::vector<Rule> anyRules_;
    std::vector<std::vector<Rule>> rules_;
};

// Scene files: an animator controller asset name (content/animators/NAME.json), the
// controller itself written in place as an object, or null.
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Detail() { return "an animator controller name, a controller object, or null"; }
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(std::shared_ptr<const AnimatorController>& out, const ContentValue& j, const FieldReadContext&);
    static nlohmann::json Write(const std::shared_ptr<const AnimatorController>& v, const FieldWriteContext&);
};

}  // namespace engine

SC_ENUM_NAMES(engine::AnimatorParameterType, {engine::AnimatorParameterType::Bool, "Bool"},
              {engine::AnimatorParameterType::Trigger, "Trigger"});
SC_ENUM_NAMES(engine::AnimatedProperty, {engine::AnimatedProperty::LocalPosition, "localPosition"},
              {engine::AnimatedProperty::LocalEulerAngles, "localEulerAngles"},
              {engine::AnimatedProperty::LocalScale, "localScale"});
