#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

// How a C++ field type is checked, read and written in scene files. Specialise it for a
// new kind of value next to that type.
template <typename T, typename Enable = void>
struct FieldTraits;

// Names for an enum's values, declared with SC_ENUM_NAMES next to the enum.
template <typename E>
struct EnumNames;

namespace fields {
std::string Describe(const nlohmann::json& value);
// Text from a file, quoted and escaped for an error message, and cut short when long.
std::string Quote(std::string_view text);
// " (renamed: ...)" when the text is a spelling that older content files used.
std::string RenameHint(std::string_view text);
// Message pieces, built out of line (GCC 12 misreads these concatenations when inlined).
std::string Expected(std::string_view detail, const nlohmann::json& found);
std::string ListOf(std::string_view detail);
std::string AtIndex(std::size_t index, std::string_view problem);
std::string UnknownObject(std::string_view id);
std::string ComponentRefDetail(std::string_view typeLabel);
std::string MissingComponent(std::string_view id, std::string_view type, std::string_view typeLabel);
// Whether a number from a file fits a float (a double beyond its range does not convert).
inline bool FitsFloat(const nlohmann::json& j) {
    const double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}
// "@id" or "@id/Type": splits into id and type; false when the text is not a reference.
bool ParseReference(std::string_view text, std::string_view& id, std::string_view& type);
std::string ReferenceTo(const SceneObject* object, const Component* component, const FieldWriteContext& ctx);
Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName);
}  // namespace fields

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Detail() { return "true or false"; }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        return j.is_boolean() ? "" : "expected true or false, found " + fields::Describe(j);
    }
    static void Read(bool& out, const nlohmann::json& j, const FieldContext&) { out = j.get<bool>(); }
    static nlohmann::json Write(const bool& v, const FieldWriteContext&) { return v; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Detail() { return "a whole number"; }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return "number " + j.dump() + " is out of range";
                return "";
            }
            const auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return "number " + j.dump() + " is out of range";
            return "";
        }
        return "expected a whole number, found " + fields::Describe(j);
    }
    static void Read(T& out, const nlohmann::json& j, const FieldContext&) { out = j.get<T>(); }
    static nlohmann::json Write(const T& v, const FieldWriteContext&) { return v; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Detail() { return "a number"; }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        if (!j.is_number()) return "expected a number, found " + fields::Describe(j);
        if constexpr (std::is_same_v<T, float>) {
            if (!fields::FitsFloat(j)) return "number " + j.dump() + " is out of range";
        } else if (!std::isfinite(j.get<double>())) {
            return "expected a finite number";
        }
        return "";
    }
    static void Read(T& out, const nlohmann::json& j, const FieldContext&) { out = j.get<T>(); }
    static nlohmann::json Write(const T& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Detail() { return "text"; }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        return j.is_string() ? "" : "expected text, found " + fields::Describe(j);
    }
    static void Read(std::string& out, const nlohmann::json& j, const FieldContext&) { out = j.get<std::string>(); }
    static nlohmann::json Write(const std::string& v, const FieldWriteContext&) { return v; }
};

template <int N>
struct VectorFieldTraits {
    static std::string Detail() { return "a list of " + std::to_string(N) + " numbers"; }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        if (!j.is_array() || j.size() != N) return fields::Expected(Detail(), j);
        for (const auto& e : j) {
            if (!e.is_number() || !fields::FitsFloat(e)) return fields::Expected(Detail(), j);
        }
        return "";
    }
    template <typename V>
    static void Read(V& out, const nlohmann::json& j, const FieldContext&) {
        for (int i = 0; i < N; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    template <typename V>
    static nlohmann::json Write(const V& v, const FieldWriteContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4> { static constexpr FieldKind kind = FieldKind::Vec4; };

template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Detail() { return "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#RRGGBB\"/\"#RRGGBBAA\""; }
    static std::string Check(const nlohmann::json& j, const FieldContext&);
    static void Read(Color& out, const nlohmann::json& j, const FieldContext&);
    static nlohmann::json Write(const Color& v, const FieldWriteContext&);
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Detail() {
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        return "one of: " + names;
    }
    static std::string Check(const nlohmann::json& j, const FieldContext&) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::values) {
                if (j.get<std::string>() == name) return "";
            }
        }
        return fields::Expected(Detail(), j) +
               (j.is_string() ? fields::RenameHint(j.get<std::string>()) : std::string());
    }
    static void Read(E& out, const nlohmann::json& j, const FieldContext&) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (j.get<std::string>() == name) out = value;
        }
    }
    static nlohmann::json Write(const E& v, const FieldWriteContext&) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (value == v) return std::string(name);
        }
        return nullptr;
    }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string Detail() { return fields::ListOf(FieldTraits<T>::Detail()); }
    static std::string Check(const nlohmann::json& j, const FieldContext& ctx) {
        if (!j.is_array()) return fields::Expected(Detail(), j);
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string problem = FieldTraits<T>::Check(j[i], ctx);
            if (!problem.empty()) return fields::AtIndex(i, problem);
        }
        return "";
    }
    static void Read(std::vector<T>& out, const nlohmann::json& j, const FieldContext& ctx) {
        out.clear();
        out.reserve(j.size());
        for (const auto& e : j) {
            T value{};
            FieldTraits<T>::Read(value, e, ctx);
            out.push_back(std::move(value));
        }
    }
    static nlohmann::json Write(const std::vector<T>& v, const FieldWriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, ctx));
        return a;
    }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string Detail() { return "an object reference \"@id\" or null"; }
    static std::string Check(const nlohmann::json& j, const FieldContext& ctx);
    static void Read(Ref<SceneObject>& out, const nlohmann::json& j, const FieldContext& ctx);
    static nlohmann::json Write(const Ref<SceneObject>& v, const FieldWriteContext& ctx);
};

template <typename T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string TypeLabel() {
        const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(typeid(T)));
        return t ? t->name : "component";
    }
    static std::string Detail() { return fields::ComponentRefDetail(TypeLabel()); }
    static std::string Check(const nlohmann::json& j, const FieldContext& ctx) {
        if (j.is_null()) return "";
        std::string_view id, type;
        if (!j.is_string() || !fields::ParseReference(j.get_ref<const std::string&>(), id, type))
            return fields::Expected(Detail(), j);
        if (!ctx.HasObject(id)) return fields::UnknownObject(id);
        for (const std::string& present : ctx.ComponentTypesOf(id)) {
            if (!type.empty() && present != type) continue;
            const ComponentType* registered = ComponentRegistry::Instance().Find(present);
            if (registered && registered->IsA<T>()) return "";
        }
        return fields::MissingComponent(id, type, TypeLabel());
    }
    static void Read(Ref<T>& out, const nlohmann::json& j, const FieldContext& ctx) {
        out.Reset();
        if (j.is_null()) return;
        std::string_view id, type;
        fields::ParseReference(j.get_ref<const std::string&>(), id, type);
        SceneObject* object = ctx.ResolveObject(id);
        if (!object) return;
        if (type.empty()) {
            out.Reset(object->Get<T>());
        } else {
            for (const auto& c : object->components()) {
                if (c->typeName() == type) {
                    if (T* t = dynamic_cast<T*>(c.get())) {
                        out.Reset(t);
                        return;
                    }
                }
            }
        }
    }
    static nlohmann::json Write(const Ref<T>& v, const FieldWriteContext& ctx) {
        if (!v) return nullptr;
        return fields::ReferenceTo(&v->object(), v.get(), ctx);
    }
};

template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::TemplateRef;
    static std::string Detail() { return "a template name or null"; }
    static std::string Check(const nlohmann::json& j, const FieldContext& ctx);
    static void Read(TemplateRef& out, const nlohmann::json& j, const FieldContext&);
    static nlohmann::json Write(const TemplateRef& v, const FieldWriteContext&);
};

// Declares the scene-file names of an enum's values:
//   SC_ENUM_NAMES(CanvasSpace, {CanvasSpace::Overlay, "Overlay"}, {CanvasSpace::World, "World"})
#define SC_ENUM_NAMES(Enum, ...)                                                        \
    template <>                                                                         \
    struct engine::EnumNames<Enum> {                                                    \
        static constexpr std::pair<Enum, const char*> values[] = {__VA_ARGS__};         \
    }

}  // namespace engine
