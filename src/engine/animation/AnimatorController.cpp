#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/platform/ContentFile.h"

namespace engine {

namespace {

bool IsFinite(const nlohmann::json& j) { return j.is_number() && fields::FitsFloat(j); }

// Reads a controller file into a Definition, stopping at the first problem with its path.
class DefinitionReader {
public:
    std::string error;

    bool Read(const nlohmann::json& j, AnimatorController::Definition& out) {
        if (!Object(j, "", {"parameters", "entry", "states", "transitions"})) return false;
        if (const auto it = j.find("parameters"); it != j.end() && !Parameters(*it, out.parameters)) return false;
        if (const auto it = j.find("entry"); it != j.end() && !Text(*it, "entry", out.entry)) return false;
        const auto states = j.find("states");
        if (states == j.end()) return Fail("states", "missing (a controller needs at least one state)");
        if (!States(*states, out.states)) return false;
        if (const auto it = j.find("transitions"); it != j.end() && !Transitions(*it, out.transitions)) return false;
        return true;
    }

private:
    bool Fail(const std::string& path, const std::string& what) {
        error = content::At(path) + what;
        return false;
    }
    bool Object(const nlohmann::json& j, const std::string& path, std::initializer_list<std::string_view> known) {
        if (!j.is_object()) return Fail(path, "expected an object, found " + fields::Describe(j));
        for (const auto& [key, value] : j.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                std::string names;
                for (std::string_view k : known) names += (names.empty() ? "" : ", ") + std::string(k);
                return Fail(content::JsonPath(path, key), "unknown field (known: " + names + ")");
            }
        }
        return true;
    }
    bool Array(const nlohmann::json& j, const std::string& path) {
        return j.is_array() ? true : Fail(path, "expected a list, found " + fields::Describe(j));
    }
    bool Text(const nlohmann::json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected text, found " + fields::Describe(j));
        out = j.get<std::string>();
        return true;
    }
    bool Bool(const nlohmann::json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false, found " + fields::Describe(j));
        out = j.get<bool>();
        return true;
    }
    bool Number(const nlohmann::json& j, const std::string& path, float& out) {
        if (!IsFinite(j)) return Fail(path, "expected a number, found " + fields::Describe(j));
        out = j.get<float>();
        return true;
    }
    template <typename E>
    bool Enum(const nlohmann::json& j, const std::string& path, E& out) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (j.is_string() && j.get_ref<const std::string&>() == name) {
                out = value;
                return true;
            }
        }
        return Fail(path, fields::Expected(FieldTraits<E>::Detail(), j));
    }

    bool Parameters(const nlohmann::json& j, std::vector<AnimatorParameter>& out) {
        if (!Array(j, "parameters")) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string path = content::JsonPath("parameters", i);
            const nlohmann::json& p = j[i];
            AnimatorParameter parameter;
            if (!Object(p, path, {"name", "type", "default"})) return false;
            if (!p.contains("name")) return Fail(content::JsonPath(path, "name"), "missing");
            if (!Text(p["name"], content::JsonPath(path, "name"), parameter.name)) return false;
            if (p.contains("type") && !Enum(p["type"], content::JsonPath(path, "type"), parameter.type)) return false;
            if (p.contains("default")) {
                if (parameter.type == AnimatorParameterType::Trigger)
                    return Fail(content::JsonPath(path, "default"), "a trigger has no default");
                if (!Bool(p["default"], content::JsonPath(path, "default"), parameter.defaultValue)) return false;
            }
            out.push_back(std::move(parameter));
        }
        return true;
    }

    bool Keys(const nlohmann::json& j, const std::string& path, std::vector<AnimationKey>& out) {
        if (!Array(j, path)) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string keyPath = content::JsonPath(path, i);
            AnimationKey key;
            if (!Object(j[i], keyPath, {"time", "value"})) return false;
            if (!j[i].contains("time")) return Fail(content::JsonPath(keyPath, "time"), "missing");
            if (!j[i].contains("value")) return Fail(content::JsonPath(keyPath, "value"), "missing");
            if (!Number(j[i]["time"], content::JsonPath(keyPath, "time"), key.time)) return false;
            const nlohmann::json& v = j[i]["value"];
            if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), IsFinite))
                return Fail(content::JsonPath(keyPath, "value"), "expected a list of 3 numbers, found " + fields::Describe(v));
            key.value = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            out.push_back(key);
        }
        return true;
    }

    bool States(const nlohmann::json& j, std::vector<AnimatorState>& out) {
        if (!Array(j, "states")) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string path = content::JsonPath("states", i);
            const nlohmann::json& s = j[i];
            AnimatorState state;
            if (!Object(s, path, {"name", "length", "loop", "speed", "tracks"})) return false;
            if (!s.contains("name")) return Fail(content::JsonPath(path, "name"), "missing");
            if (!Text(s["name"], content::JsonPath(path, "name"), state.name)) return false;
            if (s.contains("length") && !Number(s["length"], content::JsonPath(path, "length"), state.length)) return false;
            if (s.contains("loop") && !Bool(s["loop"], content::JsonPath(path, "loop"), state.loop)) return false;
            if (s.contains("speed") && !Number(s["speed"], content::JsonPath(path, "speed"), state.speed)) return false;
            if (s.contains("tracks")) {
                const nlohmann::json& tracks = s["tracks"];
                if (!Array(tracks, content::JsonPath(path, "tracks"))) return false;
                for (std::size_t t = 0; t < tracks.size(); ++t) {
                    const std::string trackPath = content::JsonPath(content::JsonPath(path, "tracks"), t);
                    AnimationTrack track;
                    if (!Object(tracks[t], trackPath, {"path", "property", "keys"})) return false;
                    if (tracks[t].contains("path") && !Text(tracks[t]["path"], content::JsonPath(trackPath, "path"), track.path))
                        return false;
                    if (!tracks[t].contains("property")) return Fail(content::JsonPath(trackPath, "property"), "missing");
                    if (!Enum(tracks[t]["property"], content::JsonPath(trackPath, "property"), track.property)) return false;
                    if (!tracks[t].contains("keys")) return Fail(content::JsonPath(trackPath, "keys"), "missing");
                    if (!Keys(tracks[t]["keys"], content::JsonPath(trackPath, "keys"), track.keys)) return false;
                    state.tracks.push_back(std::move(track));
                }
            }
            out.push_back(std::move(state));
        }
        return true;
    }

    bool Transitions(const nlohmann::json& j, std::vector<AnimatorTransition>& out) {
        if (!Array(j, "transitions")) return false;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string path = content::JsonPath("transitions", i);
            const nlohmann::json& t = j[i];
            AnimatorTransition transition;
            if (!Object(t, path, {"from", "to", "when", "trigger", "exitTime"})) return false;
            if (!t.contains("from")) return Fail(content::JsonPath(path, "from"), "missing");
            if (!t.contains("to")) return Fail(content::JsonPath(path, "to"), "missing");
            if (!Text(t["from"], content::JsonPath(path, "from"), transition.from)) return false;
            if (!Text(t["to"], content::JsonPath(path, "to"), transition.to)) return false;
            if (t.contains("when")) {
                const nlohmann::json& when = t["when"];
                if (!when.is_object())
                    return Fail(content::JsonPath(path, "when"), "expected an object of parameter: true/false, found " +
                                                    fields::Describe(when));
                for (const auto& [parameter, value] : when.items()) {
                    AnimatorCondition condition{parameter};
                    if (!Bool(value, content::JsonPath(content::JsonPath(path, "when"), parameter), condition.value)) return false;
                    transition.conditions.push_back(std::move(condition));
                }
            }
            if (t.contains("trigger") && !Text(t["trigger"], content::JsonPath(path, "trigger"), transition.trigger)) return false;
            if (t.contains("exitTime")) {
                float exitTime = 0;
                if (!Number(t["exitTime"], content::JsonPath(path, "exitTime"), exitTime)) return false;
                transition.exitTime = exitTime;
            }
            out.push_back(std::move(transition));
        }
        return true;
    }
};

float LastKeyTime(const AnimatorState& state) {
    float last = 0;
    for (const AnimationTrack& track : state.tracks) {
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

nlohmann::json VectorJson(glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

std::string PropertyName(AnimatedProperty property) {
    for (const auto& [value, name] : EnumNames<AnimatedProperty>::values) {
        if (value == property) return name;
    }
    return {};
}

}  // namespace

glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    const float t = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * t;
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(Definition definition, std::string& error,
                                                                     std::string name) {
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->name_ = std::move(name);
    controller->definition_ = std::move(definition);
    error = controller->Build();
    if (!error.empty()) return nullptr;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string& error,
                                                                       std::string name) {
    DefinitionReader reader;
    Definition definition;
    if (!reader.Read(json, definition)) {
        error = reader.error;
        return nullptr;
    }
    return Create(std::move(definition), error, std::move(name));
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < definition_.states.size(); ++i) {
        if (definition_.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < definition_.parameters.size(); ++i) {
        if (definition_.parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Checks that every name points somewhere and builds the lookup tables; the problem, or empty.
std::string AnimatorController::Build() {
    auto& d = definition_;
    const auto at = [](const std::string& path, const std::string& what) { return content::At(path) + what; };

    std::set<std::string, std::less<>> parameterNames;
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
        const std::string path = content::JsonPath(content::JsonPath("parameters", i), "name");
        if (d.parameters[i].name.empty()) return at(path, "a parameter needs a name");
        if (!parameterNames.insert(d.parameters[i].name).second)
            return at(path, "parameter " + fields::Quote(d.parameters[i].name) + " is declared twice");
    }

    if (d.states.empty()) return at("states", "a controller needs at least one state");
    std::set<std::string, std::less<>> stateNames;
    for (std::size_t i = 0; i < d.states.size(); ++i) {
        AnimatorState& s = d.states[i];
        const std::string path = content::JsonPath("states", i);
        if (s.name.empty()) return at(content::JsonPath(path, "name"), "a state needs a name");
        if (s.name == kAnyState) return at(content::JsonPath(path, "name"), "\"Any\" stands for every state and cannot name one");
        if (!stateNames.insert(s.name).second)
            return at(content::JsonPath(path, "name"), "state " + fields::Quote(s.name) + " is declared twice");
        if (!std::isfinite(s.length) || s.length < 0) return at(content::JsonPath(path, "length"), "expected a length of 0 or more");
        if (!std::isfinite(s.speed) || s.speed < 0) return at(content::JsonPath(path, "speed"), "expected a speed of 0 or more");
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            const std::string keysPath = content::JsonPath(content::JsonPath(content::JsonPath(path, "tracks"), t), "keys");
            const auto& keys = s.tracks[t].keys;
            if (keys.empty()) return at(keysPath, "a track needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (!std::isfinite(keys[k].time) || keys[k].time < 0)
                    return at(content::JsonPath(content::JsonPath(keysPath, k), "time"), "expected a time of 0 or more");
                if (k > 0 && keys[k].time <= keys[k - 1].time)
                    return at(content::JsonPath(content::JsonPath(keysPath, k), "time"), "key times must rise");
            }
        }
        if (s.length == 0) s.length = LastKeyTime(s) > 0 ? LastKeyTime(s) : 1.0f;
    }

    entry_ = d.entry.empty() ? 0 : FindState(d.entry);
    if (entry_ < 0) return at("entry", "no state named " + fields::Quote(d.entry));

    rules_.assign(d.states.size(), {});
    anyRules_.clear();
    for (std::size_t i = 0; i < d.transitions.size(); ++i) {
        const AnimatorTransition& t = d.transitions[i];
        const std::string path = content::JsonPath("transitions", i);
        const bool fromAny = t.from == kAnyState;
        const int from = fromAny ? -1 : FindState(t.from);
        if (!fromAny && from < 0) return at(content::JsonPath(path, "from"), "no state named " + fields::Quote(t.from));
        Rule rule;
        rule.to = FindState(t.to);
        if (rule.to < 0) return at(content::JsonPath(path, "to"), "no state named " + fields::Quote(t.to));
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            const std::string conditionPath = content::JsonPath(content::JsonPath(path, "when"), c.parameter);
            if (p < 0) return at(conditionPath, "no parameter named " + fields::Quote(c.parameter));
            if (parameter(p).type != AnimatorParameterType::Bool)
                return at(conditionPath, fields::Quote(c.parameter) + " is a trigger; name it in \"trigger\"");
            rule.conditions.emplace_back(p, c.value);
        }
        if (!t.trigger.empty()) {
            rule.trigger = FindParameter(t.trigger);
            if (rule.trigger < 0) return at(content::JsonPath(path, "trigger"), "no parameter named " + fields::Quote(t.trigger));
            if (parameter(rule.trigger).type != AnimatorParameterType::Trigger)
                return at(content::JsonPath(path, "trigger"), fields::Quote(t.trigger) + " is not a trigger");
        }
        if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0))
            return at(content::JsonPath(path, "exitTime"), "expected a number of passes, 0 or more");
        rule.exitTime = t.exitTime;
        if (rule.conditions.empty() && rule.trigger < 0 && !rule.exitTime)
            return at(path, "a transition needs a condition (\"when\"), a \"trigger\" or an \"exitTime\"");
        (fromAny ? anyRules_ : rules_[static_cast<std::size_t>(from)]).push_back(std::move(rule));
    }
    return {};
}

nlohmann::json AnimatorController::ToJson() const {
    const auto& d = definition_;
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json parameters = nlohmann::json::array();
    for (const AnimatorParameter& p : d.parameters) {
        nlohmann::json entry{{"name", p.name},
                             {"type", p.type == AnimatorParameterType::Bool ? "Bool" : "Trigger"}};
        if (p.type == AnimatorParameterType::Bool) entry["default"] = p.defaultValue;
        parameters.push_back(std::move(entry));
    }
    j["parameters"] = std::move(parameters);
    j["entry"] = state(entry_).name;
    nlohmann::json states = nlohmann::json::array();
    for (const AnimatorState& s : d.states) {
        nlohmann::json entry{{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}};
        if (!s.tracks.empty()) {
            nlohmann::json tracks = nlohmann::json::array();
            for (const AnimationTrack& t : s.tracks) {
                nlohmann::json keys = nlohmann::json::array();
                for (const AnimationKey& k : t.keys) keys.push_back({{"time", k.time}, {"value", VectorJson(k.value)}});
                tracks.push_back(nlohmann::json{
                    {"path", t.path}, {"property", PropertyName(t.property)}, {"keys", std::move(keys)}});
            }
            entry["tracks"] = std::move(tracks);
        }
        states.push_back(std::move(entry));
    }
    j["states"] = std::move(states);
    nlohmann::json transitions = nlohmann::json::array();
    for (const AnimatorTransition& t : d.transitions) {
        nlohmann::json entry{{"from", t.from}, {"to", t.to}};
        if (!t.conditions.empty()) {
            nlohmann::json when = nlohmann::json::object();
            for (const AnimatorCondition& c : t.conditions) when[c.parameter] = c.value;
            entry["when"] = std::move(when);
        }
        if (!t.trigger.empty()) entry["trigger"] = t.trigger;
        if (t.exitTime) entry["exitTime"] = *t.exitTime;
        transitions.push_back(std::move(entry));
    }
    j["transitions"] = std::move(transitions);
    return j;
}

std::string FieldTraits<std::shared_ptr<const AnimatorController>>::Check(const nlohmann::json& j,
                                                                          const FieldContext&) {
    if (j.is_null()) return "";
    if (j.is_string() && !j.get_ref<const std::string&>().empty())
        return AnimatorControllerLibrary::Instance().Check(j.get_ref<const std::string&>());
    if (j.is_object()) {
        std::string error;
        return AnimatorController::FromJson(j, error) ? std::string() : error;
    }
    return fields::Expected(Detail(), j);
}

void FieldTraits<std::shared_ptr<const AnimatorController>>::Read(std::shared_ptr<const AnimatorController>& out,
                                                                  const nlohmann::json& j, const FieldContext&) {
    out.reset();
    std::string error;
    if (j.is_string()) out = AnimatorControllerLibrary::Instance().Find(j.get<std::string>(), error);
    else if (j.is_object()) out = AnimatorController::FromJson(j, error);
}

nlohmann::json FieldTraits<std::shared_ptr<const AnimatorController>>::Write(
    const std::shared_ptr<const AnimatorController>& v, const FieldWriteContext&) {
    if (!v) return nullptr;
    if (!v->name().empty()) return v->name();
    return v->ToJson();
}

}  // namespace engine
