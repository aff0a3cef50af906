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
#include "engine/content/ContentDocument.h"
#include "engine/content/JsonPath.h"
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
// "the text \"fast\"", "a list of 2 values": what a value is, for error messages.
std::string Describe(const ContentValue& value);
std::string Describe(const nlohmann::json& value);
// Text from a file, quoted and escaped for an error message, and cut short when long.
inline std::string Quote(std::string_view text) { return content::Quote(text); }
// Message pieces, built out of line (GCC 12 misreads these concatenations when inlined).
std::string Expected(std::string_view detail, const ContentValue& found);
std::string OutOfRange(const ContentValue& number);
std::string ListOf(std::string_view detail);
std::string AtIndex(std::size_t index, std::string_view problem);
// A problem inside a value, "[2]: ..." or ".states[1]: ...", for the value's own path to take.
std::string AtPath(std::string_view innerPath, std::string_view problem);
// Moves the inner path at the front of a field's problem onto the field's path.
void MoveInnerPath(std::string& path, std::string& problem);
std::string UnknownObject(std::string_view id);
std::string ComponentRefDetail(std::string_view typeLabel);
std::string MissingComponent(std::string_view id, std::string_view type, std::string_view typeLabel);
// Whether a number from a file fits a float (a double beyond its range does not convert).
inline bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}
inline bool FitsFloat(const ContentValue& v) { return v.is_number() && FitsFloat(v.number()); }
// "@id" or "@id/Type": splits into id and type; false when the text is not a reference.
bool ParseReference(std::string_view text, std::string_view& id, std::string_view& type);
std::string ReferenceTo(const SceneObject* object, const Component* component, const FieldWriteContext& ctx);
Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName);
// Checks a reference "@id" or "@id/Type" to a component that `matches` and remembers its
// target; the problem, or empty. The label names the wanted type, only in messages.
std::string CheckComponentReference(const ContentValue& j, FieldCheckContext& ctx, std::string (*typeLabel)(),
                                    bool (*matches)(const ComponentType&));
}  // namespace fields

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Detail() { return "true or false"; }
    static std::string Check(const ContentValue& j, FieldCheckContext&) {
        return j.is_boolean() ? std::string() : fields::Expected(Detail(), j);
    }
    static void Read(bool& out, const ContentValue& j, const FieldReadContext&) { out = j.boolean(); }
    static nlohmann::json Write(const bool& v, const FieldWriteContext&) { return v; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Detail() { return "a whole number"; }
    static std::string Check(const ContentValue& j, FieldCheckContext&) {
        if (!j.is_number_integer()) return fields::Expected(Detail(), j);
        const bool fits = j.IntegerIn(static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                      static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        return fits ? std::string() : fields::OutOfRange(j);
    }
    static void Read(T& out, const ContentValue& j, const FieldReadContext&) {
        out = j.kind() == ContentValue::Kind::Unsigned ? static_cast<T>(j.unsignedInteger()) : static_cast<T>(j.integer());
    }
    static nlohmann::json Write(const T& v, const FieldWriteContext&) { return v; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Detail() { return "a number"; }
    static std::string Check(const ContentValue& j, FieldCheckContext&) {
        if (!j.is_number()) return fields::Expected(Detail(), j);
        if constexpr (std::is_same_v<T, float>) {
            if (!fields::FitsFloat(j)) return fields::OutOfRange(j);
        } else if (!std::isfinite(j.number())) {
            return "expected a finite number";
        }
        return {};
    }
    static void Read(T& out, const ContentValue& j, const FieldReadContext&) { out = static_cast<T>(j.number()); }
    static nlohmann::json Write(const T& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Detail() { return "text"; }
    static std::string Check(const ContentValue& j, FieldCheckContext&) {
        return j.is_string() ? std::string() : fields::Expected(Detail(), j);
    }
    static void Read(std::string& out, const ContentValue& j, const FieldReadContext&) { out = j.str(); }
    static nlohmann::json Write(const std::string& v, const FieldWriteContext&) { return v; }
};

namespace fields {
// A list of exactly `size` numbers that fit a float ("a list of 3 numbers"); says which
// element is wrong.
std::string CheckNumbers(const ContentValue& j, std::size_t size);
}  // namespace fields

template <int N>
struct VectorFieldTraits {
    static std::string Detail() { return "a list of " + std::to_string(N) + " numbers"; }
    static std::string Check(const ContentValue& j, FieldCheckContext&) { return fields::CheckNumbers(j, N); }
    template <typename V>
    static void Read(V& out, const ContentValue& j, const FieldReadContext&) {
        int i = 0;
        for (const ContentValue e : j.elements()) out[i++] = static_cast<float>(e.number());
    }
    template <typename V>
    static nlohmann::json Write(const V& v, const FieldWriteContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4> {
    static constexpr FieldKind kind = FieldKind::Vec4;
};

template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Detail() { return "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#RRGGBB\"/\"#RRGGBBAA\""; }
    static std::string Check(const ContentValue& j, FieldCheckContext&);
    static void Read(Color& out, const ContentValue& j, const FieldReadContext&);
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
    static std::string Check(const ContentValue& j, FieldCheckContext&) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::values) {
                if (j.str() == name) return {};
            }
        }
        return fields::Expected(Detail(), j);
    }
    static void Read(E& out, const ContentValue& j, const FieldReadContext&) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (j.str() == name) out = value;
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
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx) {
        if (!j.is_array()) return fields::Expected(Detail(), j);
        std::size_t i = 0;
        for (const ContentValue e : j.elements()) {
            std::string problem = FieldTraits<T>::Check(e, ctx);
            if (!problem.empty()) return fields::AtIndex(i, problem);
            ++i;
        }
        return {};
    }
    static void Read(std::vector<T>& out, const ContentValue& j, const FieldReadContext& ctx) {
        out.clear();
        out.reserve(j.size());
        for (const ContentValue e : j.elements()) {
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
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(Ref<SceneObject>& out, const ContentValue& j, const FieldReadContext& ctx);
    static nlohmann::json Write(const Ref<SceneObject>& v, const FieldWriteContext& ctx);
};

template <typename T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string TypeLabel() {
        const std::string name = ComponentRegistry::Instance().NameOf(std::type_index(typeid(T)));
        return name.empty() ? "component" : name;
    }
    static std::string Detail() { return fields::ComponentRefDetail(TypeLabel()); }
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx) {
        return fields::CheckComponentReference(j, ctx, &TypeLabel, [](const ComponentType& type) { return type.IsA<T>(); });
    }
    static void Read(Ref<T>& out, const ContentValue& j, const FieldReadContext& ctx) {
        // The check found a component of a type that is a T.
        out.Reset(j.is_null() ? nullptr : static_cast<T*>(ctx.ComponentOf(j)));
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
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(TemplateRef& out, const ContentValue& j, const FieldReadContext&);
    static nlohmann::json Write(const TemplateRef& v, const FieldWriteContext&);
};

// Declares the scene-file names of an enum's values:
//   SC_ENUM_NAMES(CanvasSpace, {CanvasSpace::Overlay, "Overlay"}, {CanvasSpace::World, "World"})
#define SC_ENUM_NAMES(Enum, ...)                                                \
    template <>                                                                 \
    struct engine::EnumNames<Enum> {                                            \
        static constexpr std::pair<Enum, const char*> values[] = {__VA_ARGS__}; \
    }

}  // namespace engine
