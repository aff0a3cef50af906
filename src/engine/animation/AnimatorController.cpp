/*
 * Turns animator controller definitions, whether built in code or read from JSON, into shared
 * read-only controllers whose states, parameters and transitions refer to each other by index.
 * JSON text goes through Parse to Read, where DefinitionReader copies the values into a Definition
 * without looking any name up; Make then stores it and Build checks it and fills the rule tables.
 * Create enters at Make with a ready Definition, so both routes obey the same rules. Faults travel
 * as ContentProblem exceptions, which Create and Parse turn into a null result plus a message,
 * while Read lets them through. The FieldTraits functions at the end connect this to scene fields,
 * which hold either an asset name or a whole controller.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ContentObject.h"

namespace engine {

namespace {

// Reads a controller file into a Definition; throws ContentProblem at the first fault.
class DefinitionReader {
public:
    // Checks shape and value types only. A transition to a state that does not exist passes here
    // and is refused later by Build, which needs the complete lists to look names up.
    static AnimatorController::Definition Read(const ContentValue& value) {
        const ContentObject top(value, "", "an animator controller object", {"parameters", "entry", "states", "transitions"});
        AnimatorController::Definition d;
        ForEach(top, "parameters",
                [&](const ContentValue& v, const std::string& path) { d.parameters.push_back(Parameter(v, path)); });
        top.Read("entry", d.entry);
        // Only a missing key is caught here; an empty "states" list gets through and is refused by
        // Build.
        if (!top.Find("states")) top.Fail("states", "missing (a controller needs at least one state)");
        ForEach(top, "states", [&](const ContentValue& v, const std::string& path) { d.states.push_back(State(v, path)); });
        ForEach(top, "transitions",
                [&](const ContentValue& v, const std::string& path) { d.transitions.push_back(Transition(v, path)); });
        return d;
    }

private:
    // A missing key counts as an empty list, so callers that need the key must check for it
    // themselves. Each element is handed over with its own path, such as transitions[2], so that a
    // fault inside it can be located.
    template <typename Each>
    static void ForEach(const ContentObject& object, std::string_view key, Each&& each) {
        const auto list = object.Find(key);
        if (!list) return;
        const std::string path = object.PathOf(key);
        RequireList(*list, path, "a list");
        std::size_t i = 0;
        for (const ContentValue element : list->elements()) each(element, content::JsonPath(path, i++));
    }

    static AnimatorParameter Parameter(const ContentValue& value, const std::string& path) {
        const ContentObject p(value, path, "a parameter object", {"name", "type", "default"});
        AnimatorParameter parameter;
        p.ReadRequired("name", parameter.name);
        p.Read("type", parameter.type);
        // Has to follow the read of "type", since the parameter counts as a Bool until then. Even
        // a default of false is refused for a trigger.
        if (p.Find("default") && parameter.type == AnimatorParameterType::Trigger) p.Fail("default", "a trigger has no default");
        p.Read("default", parameter.defaultValue);
        return parameter;
    }

    // A length that is not given stays 0, which Build later replaces with one taken from the
    // tracks.
    static AnimatorState State(const ContentValue& value, const std::string& path) {
        const ContentObject s(value, path, "a state object", {"name", "length", "loop", "speed", "tracks"});
        AnimatorState state;
        s.ReadRequired("name", state.name);
        s.Read("length", state.length);
        s.Read("loop", state.loop);
        s.Read("speed", state.speed);
        ForEach(s, "tracks",
                [&](const ContentValue& v, const std::string& trackPath) { state.tracks.push_back(Track(v, trackPath)); });
        return state;
    }

    static AnimationTrack Track(const ContentValue& value, const std::string& path) {
        const ContentObject t(value, path, "a track object", {"path", "property", "keys"});
        AnimationTrack track;
        t.Read("path", track.path);
        t.ReadRequired("property", track.property);
        // Insists on the key because ForEach would silently accept its absence. An empty list
        // still passes and is left to Build.
        t.Require("keys");
        ForEach(t, "keys", [&](const ContentValue& v, const std::string& keyPath) {
            const ContentObject k(v, keyPath, "a key object", {"time", "value"});
            AnimationKey key;
            k.ReadRequired("time", key.time);
            k.ReadRequired("value", key.value);
            track.keys.push_back(key);
        });
        return track;
    }

    static AnimatorTransition Transition(const ContentValue& value, const std::string& path) {
        const ContentObject t(value, path, "a transition object", {"from", "to", "when", "trigger", "exitTime"});
        AnimatorTransition transition;
        t.ReadRequired("from", transition.from);
        t.ReadRequired("to", transition.to);
        // The keys of "when" are parameter names chosen by the content, so they can't be checked
        // against a fixed list here; Build matches them to the declared parameters.
        if (const auto when = t.Find("when")) {
            const ContentObject conditions =
                ContentObject::OfNames(*when, t.PathOf("when"), "an object of parameter: true/false");
            for (const auto& [parameter, wanted] : conditions.members()) {
                AnimatorCondition condition{std::string(parameter)};
                ReadContentValue(wanted, conditions.PathOf(parameter), condition.value);
                transition.conditions.push_back(std::move(condition));
            }
        }
        t.Read("trigger", transition.trigger);
        // Read through a plain float so that the optional stays empty when the key is absent. An
        // exit time of 0 is a real setting and differs from having none.
        float exitTime = 0;
        if (t.Read("exitTime", exitTime)) transition.exitTime = exitTime;
        return transition;
    }
};

// Looks only at the final key of each track, so it relies on ascending key times; Build calls it
// after checking them. The result is 0 when there are no tracks or all their keys sit at time 0.
float LastKeyTime(const AnimatorState& state) {
    float last = 0;
    for (const AnimationTrack& track : state.tracks) {
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

nlohmann::json VectorJson(glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Searches the same name table that is declared for reading the enum, so written names match the
// ones in content files. A value not in the table gives an empty name.
std::string PropertyName(AnimatedProperty property) {
    for (const auto& [value, name] : EnumNames<AnimatedProperty>::values) {
        if (value == property) return name;
    }
    return {};
}

}  // namespace

// Holds the first value before the first key and the last value after the last one, and blends
// linearly between. With keys (0,0,0) at 0 and (2,0,0) at 1, time 0.25 gives (0.5,0,0).
glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than `time`. The two returns above leave `time` strictly
    // between the first and last keys, so `next` is neither the beginning nor the end and `prev`
    // is a real key.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // Build guarantees rising times, but a track can also be sampled without having gone through
    // it; a zero span then takes the later key instead of dividing by zero.
    const float t = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * t;
}

// Only ContentProblem becomes a message; other exceptions pass through. `error` is left untouched
// on success, so callers should test the returned pointer.
std::shared_ptr<const AnimatorController> AnimatorController::Create(Definition definition, std::string& error,
                                                                     std::string name) {
    try {
        return Make(std::move(definition), std::move(name));
    } catch (const ContentProblem& problem) {
        error = problem.path.empty() ? problem.message : problem.path + ": " + problem.message;
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Make(Definition definition, std::string name) {
    // The constructor is private, which rules out std::make_shared. The pointer stays non-const
    // until Build has finished; if Build throws, the half-built controller is freed and nobody has
    // seen it.
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->name_ = std::move(name);
    controller->definition_ = std::move(definition);
    controller->Build();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Read(const ContentValue& value, std::string name) {
    return Make(DefinitionReader::Read(value), std::move(name));
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view json, std::string& error, std::string name) {
    std::shared_ptr<const AnimatorController> controller;
    // The controller comes out through the captured variable, since the callback's outcome is
    // otherwise reported only as a problem.
    const auto read = [&](const ContentValue& top) { controller = Read(top, name); };
    if (auto problem = ReadContentText(json, "controller", read)) {
        error = problem->path.empty() ? problem->message : problem->path + ": " + problem->message;
        return nullptr;
    }
    return controller;
}

// Exact, case-sensitive search whose result is the index used by the rules. "Any" gives -1 as
// well, because Build lets no state take that name.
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

// Checks that every name points somewhere and builds the lookup tables; throws ContentProblem.
void AnimatorController::Build() {
    auto& d = definition_;

    // Parameters and states are checked before transitions, so that by the time names are looked
    // up each one is unique and an index can mean only one thing.
    std::set<std::string, std::less<>> parameterNames;
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
        const std::string path = content::JsonPath(content::JsonPath("parameters", i), "name");
        if (d.parameters[i].name.empty()) FailContent(path, "a parameter needs a name");
        if (!parameterNames.insert(d.parameters[i].name).second)
            FailContent(path, "parameter " + fields::Quote(d.parameters[i].name) + " is declared twice");
    }

    if (d.states.empty()) FailContent("states", "a controller needs at least one state");
    std::set<std::string, std::less<>> stateNames;
    for (std::size_t i = 0; i < d.states.size(); ++i) {
        AnimatorState& s = d.states[i];
        const std::string path = content::JsonPath("states", i);
        if (s.name.empty()) FailContent(content::JsonPath(path, "name"), "a state needs a name");
        // A state with this name could not be told apart from the wildcard in a transition's
        // "from".
        if (s.name == kAnyState)
            FailContent(content::JsonPath(path, "name"), "\"Any\" stands for every state and cannot name one");
        if (!stateNames.insert(s.name).second)
            FailContent(content::JsonPath(path, "name"), "state " + fields::Quote(s.name) + " is declared twice");
        // The finiteness test is needed on its own: NaN compares false with everything and would
        // slip past `< 0`.
        if (!std::isfinite(s.length) || s.length < 0)
            FailContent(content::JsonPath(path, "length"), "expected a length of 0 or more");
        if (!std::isfinite(s.speed) || s.speed < 0)
            FailContent(content::JsonPath(path, "speed"), "expected a speed of 0 or more");
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            const std::string keysPath = content::JsonPath(content::JsonPath(content::JsonPath(path, "tracks"), t), "keys");
            const auto& keys = s.tracks[t].keys;
            if (keys.empty()) FailContent(keysPath, "a track needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (!std::isfinite(keys[k].time) || keys[k].time < 0)
                    FailContent(content::JsonPath(content::JsonPath(keysPath, k), "time"), "expected a time of 0 or more");
                // Equal times are refused too: 0, 0.5, 0.5 fails at the third key. Sample's search
                // and LastKeyTime both depend on this order.
                if (k > 0 && keys[k].time <= keys[k - 1].time)
                    FailContent(content::JsonPath(content::JsonPath(keysPath, k), "time"), "key times must rise");
            }
        }
        // Tracks ending at 0.8 and 1.2 give a length of 1.2; no tracks, or a single key at 0, give
        // 1. After this step every state's length is above zero. The stored definition itself is
        // changed, so ToJson writes the worked-out length.
        if (s.length == 0) s.length = LastKeyTime(s) > 0 ? LastKeyTime(s) : 1.0f;
    }

    // An empty entry means the first state. The string in the definition stays empty; only the
    // index is settled here.
    entry_ = d.entry.empty() ? 0 : FindState(d.entry);
    if (entry_ < 0) FailContent("entry", "no state named " + fields::Quote(d.entry));

    // One list per state, even if it stays empty, so that rulesFrom can index with any valid
    // state. Rules from "Any" are kept once in their own list instead of being copied into each
    // state.
    rules_.assign(d.states.size(), {});
    anyRules_.clear();
    for (std::size_t i = 0; i < d.transitions.size(); ++i) {
        const AnimatorTransition& t = d.transitions[i];
        const std::string path = content::JsonPath("transitions", i);
        const bool fromAny = t.from == kAnyState;
        // The -1 for "Any" never reaches the table index below, since that case goes to
        // `anyRules_`.
        const int from = fromAny ? -1 : FindState(t.from);
        if (!fromAny && from < 0) FailContent(content::JsonPath(path, "from"), "no state named " + fields::Quote(t.from));
        Rule rule;
        rule.to = FindState(t.to);
        if (rule.to < 0) FailContent(content::JsonPath(path, "to"), "no state named " + fields::Quote(t.to));
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            const std::string conditionPath = content::JsonPath(content::JsonPath(path, "when"), c.parameter);
            if (p < 0) FailContent(conditionPath, "no parameter named " + fields::Quote(c.parameter));
            // Conditions compare a parameter with a wanted bool, so a trigger is accepted only
            // through the transition's own "trigger" name.
            if (parameter(p).type != AnimatorParameterType::Bool)
                FailContent(conditionPath, fields::Quote(c.parameter) + " is a trigger; name it in \"trigger\"");
            rule.conditions.emplace_back(p, c.value);
        }
        // Without a trigger name `rule.trigger` keeps its -1, which is how the check further down
        // recognises that there is none.
        if (!t.trigger.empty()) {
            rule.trigger = FindParameter(t.trigger);
            if (rule.trigger < 0)
                FailContent(content::JsonPath(path, "trigger"), "no parameter named " + fields::Quote(t.trigger));
            if (parameter(rule.trigger).type != AnimatorParameterType::Trigger)
                FailContent(content::JsonPath(path, "trigger"), fields::Quote(t.trigger) + " is not a trigger");
        }
        if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0))
            FailContent(content::JsonPath(path, "exitTime"), "expected a number of passes, 0 or more");
        rule.exitTime = t.exitTime;
        // A rule with nothing to wait for would hold at once every time it was tried. The test
        // asks whether an exit time is present, not whether it is above zero, so an exitTime of 0
        // is enough.
        if (rule.conditions.empty() && rule.trigger < 0 && !rule.exitTime)
            FailContent(path, "a transition needs a condition (\"when\"), a \"trigger\" or an \"exitTime\"");
        (fromAny ? anyRules_ : rules_[static_cast<std::size_t>(from)]).push_back(std::move(rule));
    }
}

// Writes from the definition, not from the rule tables, so names and the order of transitions are
// kept. The layout is the one DefinitionReader accepts, so the result can be read back.
nlohmann::json AnimatorController::ToJson() const {
    const auto& d = definition_;
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json parameters = nlohmann::json::array();
    for (const AnimatorParameter& p : d.parameters) {
        nlohmann::json entry{{"name", p.name}, {"type", p.type == AnimatorParameterType::Bool ? "Bool" : "Trigger"}};
        // Left out for triggers because the reader refuses a "default" on them.
        if (p.type == AnimatorParameterType::Bool) entry["default"] = p.defaultValue;
        parameters.push_back(std::move(entry));
    }
    j["parameters"] = std::move(parameters);
    // Takes the name through the settled index, so a definition with an empty entry is written
    // with its first state's name.
    j["entry"] = state(entry_).name;
    nlohmann::json states = nlohmann::json::array();
    for (const AnimatorState& s : d.states) {
        nlohmann::json entry{{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}};
        if (!s.tracks.empty()) {
            nlohmann::json tracks = nlohmann::json::array();
            for (const AnimationTrack& t : s.tracks) {
                nlohmann::json keys = nlohmann::json::array();
                for (const AnimationKey& k : t.keys) keys.push_back({{"time", k.time}, {"value", VectorJson(k.value)}});
                tracks.push_back(
                    nlohmann::json{{"path", t.path}, {"property", PropertyName(t.property)}, {"keys", std::move(keys)}});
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
        // Tests for presence, so an exit time of 0 is written and survives being read back.
        if (t.exitTime) entry["exitTime"] = *t.exitTime;
        transitions.push_back(std::move(entry));
    }
    j["transitions"] = std::move(transitions);
    return j;
}

// Returns the reason a value is refused, or nothing when it is acceptable. Null is a valid value,
// a name needs the media catalogs to be looked up in, and an empty name falls through to the
// message about what was expected.
std::string FieldTraits<std::shared_ptr<const AnimatorController>>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_string() && !j.str().empty()) {
        if (!ctx.media()) return "no animator controller " + fields::Quote(j.str()) + " (no controllers here)";
        return ctx.media()->Get<AnimatorControllerLibrary>().Check(std::string(j.str()));
    }
    if (j.is_object()) {
        try {
            // Builds a whole controller and throws it away, so an object in a scene is held to the
            // same rules here as when it is loaded. The problem's path is passed on to place the
            // fault inside the field.
            AnimatorController::Read(j);
        } catch (const ContentProblem& problem) {
            return fields::AtPath(problem.path, problem.message);
        }
        return {};
    }
    return fields::Expected(Detail(), j);
}

void FieldTraits<std::shared_ptr<const AnimatorController>>::Read(std::shared_ptr<const AnimatorController>& out,
                                                                  const ContentValue& j, const FieldReadContext& ctx) {
    // Clears the old controller first, so null, or a name when there are no media catalogs, leaves
    // the field empty.
    out.reset();
    std::string error;
    if (j.is_string() && ctx.media())
        out = ctx.media()->Get<AnimatorControllerLibrary>().Find(std::string(j.str()), error);
    else if (j.is_object())
        out = AnimatorController::Read(j);
}

// A named controller is written as its name alone, keeping the scene a reference to the asset; an
// unnamed one is written out in full, since the scene is its only home.
nlohmann::json FieldTraits<std::shared_ptr<const AnimatorController>>::Write(const std::shared_ptr<const AnimatorController>& v,
                                                                             const FieldWriteContext&) {
    if (!v) return nullptr;
    if (!v->name().empty()) return v->name();
    return v->ToJson();
}

}  // namespace engine
