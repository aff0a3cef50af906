/*
 * Checks, reads and writes field values for colours, object references and template names, with
 * the helpers that parse references and word the error messages. Checks report through a string:
 * empty means the value is valid, anything else is the problem to show. Reading repeats almost no
 * validation, so a value must pass its Check before it reaches Read. For references the check also
 * records the resolved target in the context, and Read later fetches the object from there instead
 * of parsing the text again. A problem inside a list or nested value carries its position as a
 * text prefix, which MoveInnerPath later shifts into the path.
 */
#include "engine/scene/FieldTraits.h"

#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace fields {

std::string Expected(std::string_view detail, const ContentValue& found) {
    return fmt::format("expected {}, found {}", detail, Describe(found));
}
std::string OutOfRange(const ContentValue& number) { return fmt::format("number {} is out of range", number.NumberText()); }
std::string ListOf(std::string_view detail) { return fmt::format("a list of {}", detail); }
std::string AtIndex(std::size_t index, std::string_view problem) { return fmt::format("[{}]: {}", index, problem); }
// An inner path that starts with a name gets a leading dot, so "states[1].name" becomes
// ".states[1].name: ...", while "[2]" is joined without one. MoveInnerPath relies on that first
// character to recognise the prefix.
std::string AtPath(std::string_view innerPath, std::string_view problem) {
    if (innerPath.empty()) return std::string(problem);
    return fmt::format("{}{}: {}", innerPath.front() == '[' ? "" : ".", innerPath, problem);
}

// With path "keys" and problem "[2]: [0]: expected a number", two passes leave "keys[2][0]" and
// "expected a number".
void MoveInnerPath(std::string& path, std::string& problem) {
    // "[2]: " and ".states[1].name: " lead a problem found inside a value (lists of lists
    // repeat them); "[" and "." never start a message otherwise.
    while (!problem.empty() && (problem[0] == '[' || problem[0] == '.')) {
        const std::size_t end = problem.find(": ");
        // Without a ": " there is no complete prefix to move, so the rest stays in the message.
        if (end == std::string::npos) return;
        std::string inner = problem.substr(0, end);
        // The dot only separates a name from what precedes it, so it is dropped when the path is
        // still empty.
        if (path.empty() && inner[0] == '.') inner.erase(0, 1);
        path += inner;
        problem.erase(0, end + 2);
    }
}

std::string UnknownObject(std::string_view id) {
    return fmt::format("reference to unknown object {}", Quote(fmt::format("@{}", id)));
}
std::string ComponentRefDetail(std::string_view typeLabel) {
    return fmt::format("a reference \"@id\" or \"@id/Type\" to a {}, or null", typeLabel);
}
// The wording depends on what the reference named. With no type it reads "has no" plus the label;
// a type that differs from the label is quoted and followed by "that is a" plus the label, because
// a component of that type may be present and still not match.
std::string MissingComponent(std::string_view id, std::string_view type, std::string_view typeLabel) {
    const std::string what = type.empty() ? std::string(typeLabel) : Quote(type);
    const std::string kind = type.empty() || type == typeLabel ? std::string() : fmt::format(" that is a {}", typeLabel);
    return fmt::format("object {} has no {}{}", Quote(fmt::format("@{}", id)), what, kind);
}

std::string Describe(const ContentValue& value) { return value.Describe(); }

std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        case nlohmann::json::value_t::string:
            return "the text " + Quote(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
        case nlohmann::json::value_t::object:
            return "an object";
        // Covers the remaining json kinds, binary and discarded values.
        default:
            return "an unreadable value";
    }
}

// Reports the first bad element by its zero-based index; the length is tested first, so a list of
// the wrong size is described as a whole.
std::string CheckNumbers(const ContentValue& j, std::size_t size) {
    if (!j.is_array() || j.size() != size) return Expected(fmt::format("a list of {} numbers", size), j);
    std::size_t i = 0;
    for (const ContentValue e : j.elements()) {
        if (!e.is_number()) return AtIndex(i, Expected("a number", e));
        if (!FitsFloat(e)) return AtIndex(i, OutOfRange(e));
        ++i;
    }
    return {};
}

// Null is a valid reference to nothing. Otherwise the first component that satisfies both the
// written type, if any, and `matches` wins, so with several candidates the object's component
// order decides. The index found is remembered for reading.
std::string CheckComponentReference(const ContentValue& j, FieldCheckContext& ctx, std::string (*typeLabel)(),
                                    bool (*matches)(const ComponentType&)) {
    if (j.is_null()) return {};
    std::string_view id, type;
    if (!j.is_string() || !ParseReference(j.str(), id, type)) return Expected(ComponentRefDetail(typeLabel()), j);
    const auto object = ctx.FindObject(id);
    if (!object) return UnknownObject(id);
    const std::size_t count = ctx.ComponentCount(*object);
    for (std::size_t i = 0; i < count; ++i) {
        const ComponentType& present = ctx.ComponentTypeOf(*object, i);
        if (!type.empty() && present.name != type) continue;
        if (!matches(present)) continue;
        ctx.Remember(j, *object, static_cast<std::uint32_t>(i));
        return {};
    }
    return MissingComponent(id, type, typeLabel());
}

// "@lamp/Light" gives id "lamp" and type "Light"; "@lamp" gives an empty type. "@/Light" and
// "@lamp/" are refused, so an empty type after success means that none was written. Both results
// are views into `text` and must not outlive it, and they may have been changed even when this
// returns false.
bool ParseReference(std::string_view text, std::string_view& id, std::string_view& type) {
    if (text.size() < 2 || text[0] != '@') return false;
    text.remove_prefix(1);
    const std::size_t slash = text.find('/');
    // When there is no slash, `slash` is npos and substr takes the whole remainder.
    id = text.substr(0, slash);
    type = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    return !id.empty() && (slash == std::string_view::npos || !type.empty());
}

// Returns an empty string for a null object or one outside the scene; callers must turn that into
// null, since an empty text would fail ParseReference.
std::string ReferenceTo(const SceneObject* object, const Component* component, const FieldWriteContext& ctx) {
    if (!object) return {};
    const std::string id = ctx.IdOf(*object);
    if (id.empty()) return {};
    return component ? "@" + id + "/" + std::string(component->typeName()) : "@" + id;
}

// Returns the first match in component order, or null; the object keeps ownership.
Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName) {
    for (const auto& c : object.components()) {
        if (c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace fields

namespace {
// Accepts "#RRGGBB" and "#RRGGBBAA" in either letter case. `out` is written only on success.
bool ParseHexColour(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned int parts[4] = {0, 0, 0, 255};
    // Seven characters give three passes and nine give four, so alpha keeps its preset 255 when it
    // is not written. "#FF8000" yields 255, 128, 0, 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned int v = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char ch = text[1 + i * 2 + k];
            v *= 16;
            if (ch >= '0' && ch <= '9')
                v += static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                v += static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                v += static_cast<unsigned>(ch - 'A' + 10);
            else
                return false;
        }
        parts[i] = v;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}
}  // namespace

std::string FieldTraits<Color>::Check(const ContentValue& j, FieldCheckContext&) {
    Color ignored;
    if (j.is_string() && ParseHexColour(j.str(), ignored)) return {};
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool ok = true;
        // List components must lie in 0 to 1, unlike the 0 to 255 behind hex digits.
        for (const ContentValue e : j.elements()) ok = ok && e.is_number() && e.number() >= 0.0 && e.number() <= 1.0;
        if (ok) return {};
    }
    return fields::Expected(Detail(), j);
}

void FieldTraits<Color>::Read(Color& out, const ContentValue& j, const FieldReadContext&) {
    if (j.is_string()) {
        ParseHexColour(j.str(), out);
        return;
    }
    float parts[4] = {0, 0, 0, 1};
    std::size_t i = 0;
    // `parts` holds four floats and the loop has no bound of its own; it depends on Check having
    // limited the list to three or four numbers. Three leave alpha at 1.
    for (const ContentValue e : j.elements()) parts[i++] = static_cast<float>(e.number());
    out = {parts[0], parts[1], parts[2], parts[3]};
}

// Writes four numbers even for a colour that was read from hex text.
nlohmann::json FieldTraits<Color>::Write(const Color& v, const FieldWriteContext&) {
    return nlohmann::json::array({v.r, v.g, v.b, v.a});
}

std::string FieldTraits<Ref<SceneObject>>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    if (j.is_null()) return {};
    std::string_view id, type;
    // A reference with a type, such as "@lamp/Light", is refused here because the target is the
    // object itself.
    if (!j.is_string() || !fields::ParseReference(j.str(), id, type) || !type.empty()) return fields::Expected(Detail(), j);
    const auto object = ctx.FindObject(id);
    if (!object) return fields::UnknownObject(id);
    // Read looks the target up by this value; the component index 0 is only a filler.
    ctx.Remember(j, *object, 0);
    return {};
}

void FieldTraits<Ref<SceneObject>>::Read(Ref<SceneObject>& out, const ContentValue& j, const FieldReadContext& ctx) {
    out.Reset(j.is_null() ? nullptr : ctx.ObjectOf(j));
}

nlohmann::json FieldTraits<Ref<SceneObject>>::Write(const Ref<SceneObject>& v, const FieldWriteContext& ctx) {
    if (!v) return nullptr;
    const std::string reference = fields::ReferenceTo(v.get(), nullptr, ctx);
    // A target outside the scene has no id to write, so it is saved as null.
    return reference.empty() ? nlohmann::json(nullptr) : nlohmann::json(reference);
}

std::string FieldTraits<TemplateRef>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string() || j.str().empty()) return fields::Expected(Detail(), j);
    if (!ctx.HasTemplate(j.str())) return "missing template " + fields::Quote(j.str());
    return {};
}

// Null becomes an empty name, which Write turns back into null.
void FieldTraits<TemplateRef>::Read(TemplateRef& out, const ContentValue& j, const FieldReadContext&) {
    out.name = j.is_string() ? std::string(j.str()) : std::string();
}

nlohmann::json FieldTraits<TemplateRef>::Write(const TemplateRef& v, const FieldWriteContext&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

// CheckComponentReference never gets this far with NoReferences, since FindObject finds nothing.
// There is no type to return a reference to, so a direct call throws.
const ComponentType& NoReferences::ComponentTypeOf(std::uint32_t, std::size_t) const {
    throw std::logic_error("a value read outside a scene has no components to refer to");
}

}  // namespace engine
