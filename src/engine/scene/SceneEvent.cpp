#include "engine/scene/SceneEvent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {

void SceneEvent::Bind(Component& target, std::string method, MethodArg argument) {
    bindings_.push_back({Ref<Component>(target), std::move(method), std::move(argument)});
}

int SceneEvent::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneEvent::Raise() const { Raise(false); }

void SceneEvent::Raise(bool value) const {
    // Copies: a call may rebind or clear this very event.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings) Call(b, value);
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener();
}

void SceneEvent::Call(const Binding& binding, const MethodArg& dynamic) const {
    Component* target = binding.target.get();
    if (!target) return;
    const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*target)));
    const MethodInfo* method = type ? type->FindMethod(binding.method) : nullptr;
    if (!method) {
        target->engine().log().Error("\"" + target->name() + "\" has no method \"" + binding.method + "\"");
        return;
    }
    const bool fixed = !std::holds_alternative<std::monostate>(binding.argument);
    method->call(*target, fixed ? binding.argument : dynamic);
}

namespace {

std::string CheckArgument(const nlohmann::json& arg, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return arg.is_null() ? "" : "method takes no argument";
        case ArgKind::Int:
            if (!arg.is_number_integer()) return "method takes a whole number";
            if (arg.is_number_unsigned() ? arg.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                         : arg.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                               arg.get<std::int64_t>() > std::numeric_limits<int>::max())
                return "number " + arg.dump() + " is out of range";
            return "";
        case ArgKind::Float:
            if (!arg.is_number()) return "method takes a number";
            return fields::FitsFloat(arg) ? "" : "number " + arg.dump() + " is out of range";
        case ArgKind::String: return arg.is_string() ? "" : "method takes text";
        case ArgKind::Bool: return arg.is_null() || arg.is_boolean() ? "" : "method takes true or false";
    }
    return "";
}

MethodArg ReadArgument(const nlohmann::json& arg, ArgKind kind) {
    switch (kind) {
        case ArgKind::Int: return arg.get<int>();
        case ArgKind::Float: return arg.get<float>();
        case ArgKind::String: return arg.get<std::string>();
        case ArgKind::Bool: return arg.is_boolean() ? MethodArg(arg.get<bool>()) : MethodArg();
        case ArgKind::None: break;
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

}  // namespace

std::string FieldTraits<SceneEvent>::Check(const nlohmann::json& j, const FieldContext& ctx) {
    if (j.is_null()) return "";
    if (!j.is_array()) return fields::Expected(Detail(), j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& call = j[i];
        const std::string at = fields::AtIndex(i, "");
        if (!call.is_object()) return at + "expected a call object, found " + fields::Describe(call);
        for (const auto& [key, value] : call.items()) {
            if (key != "target" && key != "method" && key != "arg") return at + "unknown key " + fields::Quote(key);
        }
        if (!call.contains("target") || !call["target"].is_string())
            return at + "\"target\" must be a reference \"@id/Type\"";
        if (!call.contains("method") || !call["method"].is_string()) return at + "\"method\" must be a method name";
        std::string_view id, type;
        if (!fields::ParseReference(call["target"].get_ref<const std::string&>(), id, type) || type.empty())
            return at + "\"target\" must be a reference \"@id/Type\"";
        if (!ctx.HasObject(id)) return at + fields::UnknownObject(id);
        const auto present = ctx.ComponentTypesOf(id);
        if (std::find(present.begin(), present.end(), type) == present.end())
            return at + "object " + fields::Quote("@" + std::string(id)) + " has no " + fields::Quote(type);
        const ComponentType* registered = ComponentRegistry::Instance().Find(type);
        const std::string& methodName = call["method"].get_ref<const std::string&>();
        const MethodInfo* method = registered ? registered->FindMethod(methodName) : nullptr;
        if (!method) return at + std::string(type) + " has no method " + fields::Quote(methodName) + fields::RenameHint(methodName);
        const std::string problem = CheckArgument(call.contains("arg") ? call["arg"] : nlohmann::json(), method->arg);
        if (!problem.empty()) return at + problem;
    }
    return "";
}

void FieldTraits<SceneEvent>::Read(SceneEvent& out, const nlohmann::json& j, const FieldContext& ctx) {
    out.bindings().clear();
    if (j.is_null()) return;
    for (const auto& call : j) {
        std::string_view id, type;
        fields::ParseReference(call["target"].get_ref<const std::string&>(), id, type);
        SceneObject* object = ctx.ResolveObject(id);
        Component* target = object ? fields::FindComponentByTypeName(*object, type) : nullptr;
        if (!target) continue;
        const ComponentType* registered = ComponentRegistry::Instance().Find(type);
        const MethodInfo* method = registered->FindMethod(call["method"].get<std::string>());
        out.Bind(*target, method->name, ReadArgument(call.contains("arg") ? call["arg"] : nlohmann::json(), method->arg));
    }
}

nlohmann::json FieldTraits<SceneEvent>::Write(const SceneEvent& v, const FieldWriteContext& ctx) {
    nlohmann::json calls = nlohmann::json::array();
    for (const auto& b : v.bindings()) {
        if (!b.target) continue;
        const std::string target = fields::ReferenceTo(&b.target->object(), b.target.get(), ctx);
        if (target.empty()) continue;
        nlohmann::json call{{"target", target}, {"method", b.method}};
        if (!std::holds_alternative<std::monostate>(b.argument)) call["arg"] = WriteArgument(b.argument);
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace engine
