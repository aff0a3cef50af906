/*
 * Stores calls to make on components, makes them when the event is raised, and converts the list
 * to and from scene files. Raising finds each method by name on the target's registered type and
 * calls it, then notifies the listeners. Loading has two steps: the check validates each call and
 * remembers its resolved target, and the read relies on that without checking again. A binding
 * with no stored argument receives the raised value instead.
 */
#include "engine/scene/SceneEvent.h"

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {

void SceneEvent::Bind(Component& target, std::string method, MethodArg argument) {
    bindings_.push_back({Ref<Component>(target), std::move(method), std::move(argument)});
}

// Bindings without a stored argument receive false.
void SceneEvent::Raise() const { Raise(false); }

void SceneEvent::Raise(bool value) const {
    // Copies: a call may rebind or clear this very event.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings) Call(b, value);
    listeners_.Emit();
}

// Looks the method up by the target's runtime type on each call. A target that is gone is skipped
// silently; an unregistered type or an unknown method is logged and only that call is dropped, so
// the loop in Raise goes on to the next binding.
void SceneEvent::Call(const Binding& binding, const MethodArg& dynamic) const {
    Component* target = binding.target.get();
    if (!target) return;
    const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*target)));
    const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
    if (!method) {
        target->engine().log().Error("\"" + target->name() + "\" has no method \"" + binding.method + "\"");
        return;
    }
    // A stored argument wins over the raised one: a binding holding 5 passes 5 whether the event
    // is raised with true or false.
    const bool fixed = !std::holds_alternative<std::monostate>(binding.argument);
    method->call(*target, fixed ? binding.argument : dynamic);
}

namespace {

// Returns the problem, or empty text. A missing argument and an explicit null count the same.
std::string CheckArgument(const ContentValue* arg, ArgKind kind) {
    const bool none = arg == nullptr || arg->is_null();
    switch (kind) {
        case ArgKind::None:
            return none ? "" : "method takes no argument";
        case ArgKind::Int:
            if (none || !arg->is_number_integer()) return "method takes a whole number";
            // With a 32-bit int, 3000000000 is a whole number but above the maximum of 2147483647,
            // so it is refused here and the cast in ReadArgument loses nothing.
            return arg->IntegerIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) ? ""
                                                                                                    : fields::OutOfRange(*arg);
        case ArgKind::Float:
            if (none || !arg->is_number()) return "method takes a number";
            return fields::FitsFloat(*arg) ? "" : fields::OutOfRange(*arg);
        case ArgKind::String:
            return !none && arg->is_string() ? "" : "method takes text";
        case ArgKind::Bool:
            // A Bool argument may be left out, because the value given to Raise then takes its
            // place.
            return none || arg->is_boolean() ? "" : "method takes true or false";
    }
    return {};
}

// Converts without testing the value, so it must have passed CheckArgument for the same kind.
MethodArg ReadArgument(const std::optional<ContentValue>& arg, ArgKind kind) {
    if (!arg || arg->is_null()) return {};
    switch (kind) {
        case ArgKind::Int:
            return static_cast<int>(arg->integer());
        case ArgKind::Float:
            return static_cast<float>(arg->number());
        case ArgKind::String:
            return std::string(arg->str());
        case ArgKind::Bool:
            return MethodArg(arg->boolean());
        case ArgKind::None:
            break;
    }
    return {};
}

nlohmann::json WriteArgument(const MethodArg& arg) {
    if (std::holds_alternative<int>(arg)) return std::get<int>(arg);
    if (std::holds_alternative<float>(arg)) return std::get<float>(arg);
    if (std::holds_alternative<std::string>(arg)) return std::get<std::string>(arg);
    if (std::holds_alternative<bool>(arg)) return std::get<bool>(arg);
    return nullptr;
}

// One call of an event list; the problem, or empty.
std::string CheckCall(const ContentValue& call, FieldCheckContext& ctx) {
    if (!call.is_object()) return fields::Expected("a call object", call);
    // Keys are checked first, so a misspelt "targt" is reported as unknown rather than as a
    // missing target.
    for (const auto& [key, value] : call.members()) {
        if (key != "target" && key != "method" && key != "arg")
            return fields::AtPath(content::JsonPath("", key), "unknown key " + fields::Quote(key));
    }
    const auto target = call.find("target");
    std::string_view id, type;
    // An event calls a method of a component, so "@id" without a type is refused.
    if (!target || !target->is_string() || !fields::ParseReference(target->str(), id, type) || type.empty())
        return "\"target\" must be a reference \"@id/Type\"";
    const auto methodName = call.find("method");
    if (!methodName || !methodName->is_string()) return "\"method\" must be a method name";
    const auto object = ctx.FindObject(id);
    if (!object) return fields::UnknownObject(id);
    std::optional<std::uint32_t> component;
    // Takes the first component whose type name matches exactly; if an object has two of that
    // type, the second cannot be chosen.
    for (std::size_t i = 0; i < ctx.ComponentCount(*object) && !component; ++i) {
        if (ctx.ComponentTypeOf(*object, i).name == type) component = static_cast<std::uint32_t>(i);
    }
    if (!component) return "object " + fields::Quote("@" + std::string(id)) + " has no " + fields::Quote(type);
    const ComponentType& registered = ctx.ComponentTypeOf(*object, *component);
    const MethodInfo* method = registered.FindMethod(methodName->str());
    if (!method) return std::string(type) + " has no method " + fields::Quote(methodName->str());
    const auto arg = call.find("arg");
    const std::string problem = CheckArgument(arg ? &*arg : nullptr, method->arg);
    if (!problem.empty()) return problem;
    // Reached only once the whole call is valid; Read gets its component from what is remembered
    // here.
    ctx.Remember(*target, *object, *component);
    return {};
}

}  // namespace

std::string FieldTraits<SceneEvent>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_array()) return fields::Expected(Detail(), j);
    std::size_t i = 0;
    for (const ContentValue call : j.elements()) {
        const std::string problem = CheckCall(call, ctx);
        if (!problem.empty()) return fields::AtIndex(i, problem);
        ++i;
    }
    return {};
}

void FieldTraits<SceneEvent>::Read(SceneEvent& out, const ContentValue& j, const FieldReadContext& ctx) {
    out.bindings().clear();
    for (const ContentValue call : j.elements()) {
        const ContentValue target = *call.find("target");
        Component* component = ctx.ComponentOf(target);
        const ComponentType* registered = ComponentRegistry::Instance().Find(std::type_index(typeid(*component)));
        // Used without null tests because Check already found the component, its type and this
        // method.
        const MethodInfo* method = registered->FindMethod(call.find("method")->str());
        out.Bind(*component, method->name, ReadArgument(call.find("arg"), method->arg));
    }
}

nlohmann::json FieldTraits<SceneEvent>::Write(const SceneEvent& v, const FieldWriteContext& ctx) {
    nlohmann::json calls = nlohmann::json::array();
    for (const auto& b : v.bindings()) {
        // Calls whose target is gone, or for which ReferenceTo gives empty text, are left out of
        // the written list.
        if (!b.target) continue;
        const std::string target = fields::ReferenceTo(&b.target->object(), b.target.get(), ctx);
        if (target.empty()) continue;
        nlohmann::json call{{"target", target}, {"method", b.method}};
        // With nothing stored the key is omitted, so the call still takes the raised value after a
        // reload.
        if (!std::holds_alternative<std::monostate>(b.argument)) call["arg"] = WriteArgument(b.argument);
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace engine
