#include "engine/scene/FieldTraits.h"

#include "engine/scene/RenamedKeys.h"

#include <cstdio>

#include <fmt/format.h>

namespace engine {

namespace fields {

std::string RenameHint(std::string_view text) { return engine::RenameHint(text); }

std::string Expected(std::string_view detail, const nlohmann::json& found) {
    return fmt::format("expected {}, found {}", detail, Describe(found));
}
std::string ListOf(std::string_view detail) { return fmt::format("a list of {}", detail); }
std::string AtIndex(std::size_t index, std::string_view problem) { return fmt::format("[{}]: {}", index, problem); }
std::string UnknownObject(std::string_view id) { return fmt::format("reference to unknown object {}", Quote(fmt::format("@{}", id))); }
std::string ComponentRefDetail(std::string_view typeLabel) {
    return fmt::format("a reference \"@id\" or \"@id/Type\" to a {}, or null", typeLabel);
}
std::string MissingComponent(std::string_view id, std::string_view type, std::string_view typeLabel) {
    const std::string what = type.empty() ? std::string(typeLabel) : Quote(type);
    const std::string kind = type.empty() || type == typeLabel ? std::string() : fmt::format(" that is a {}", typeLabel);
    return fmt::format("object {} has no {}{}", Quote(fmt::format("@{}", id)), what, kind);
}

std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "the number " + value.dump();
        case nlohmann::json::value_t::string: return "the text " + Quote(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

std::string Quote(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string shown(text.substr(0, kLongest));
    // Replacing keeps a cut through a multi-byte character from making the text unprintable.
    std::string quoted = nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

bool ParseReference(std::string_view text, std::string_view& id, std::string_view& type) {
    if (text.size() < 2 || text[0] != '@') return false;
    text.remove_prefix(1);
    const std::size_t slash = text.find('/');
    id = text.substr(0, slash);
    type = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    return !id.empty() && (slash == std::string_view::npos || !type.empty());
}

std::string ReferenceTo(const SceneObject* object, const Component* component, const FieldWriteContext& ctx) {
    if (!object) return {};
    const std::string id = ctx.IdOf(*object);
    if (id.empty()) return {};
    return component ? "@" + id + "/" + std::string(component->typeName()) : "@" + id;
}

Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName) {
    for (const auto& c : object.components()) {
        if (c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace fields

namespace {
bool ParseHexColour(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned int parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned int v = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char ch = text[1 + i * 2 + k];
            v *= 16;
            if (ch >= '0' && ch <= '9') v += static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') v += static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') v += static_cast<unsigned>(ch - 'A' + 10);
            else return false;
        }
        parts[i] = v;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}
}  // namespace

std::string FieldTraits<Color>::Check(const nlohmann::json& j, const FieldContext&) {
    Color ignored;
    if (j.is_string() && ParseHexColour(j.get<std::string>(), ignored)) return "";
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool ok = true;
        for (const auto& e : j) ok = ok && e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
        if (ok) return "";
    }
    return fields::Expected(Detail(), j);
}

void FieldTraits<Color>::Read(Color& out, const nlohmann::json& j, const FieldContext&) {
    if (j.is_string()) {
        ParseHexColour(j.get<std::string>(), out);
        return;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

nlohmann::json FieldTraits<Color>::Write(const Color& v, const FieldWriteContext&) {
    return nlohmann::json::array({v.r, v.g, v.b, v.a});
}

std::string FieldTraits<Ref<SceneObject>>::Check(const nlohmann::json& j, const FieldContext& ctx) {
    if (j.is_null()) return "";
    std::string_view id, type;
    if (!j.is_string() || !fields::ParseReference(j.get_ref<const std::string&>(), id, type) || !type.empty())
        return fields::Expected(Detail(), j);
    if (!ctx.HasObject(id)) return fields::UnknownObject(id);
    return "";
}

void FieldTraits<Ref<SceneObject>>::Read(Ref<SceneObject>& out, const nlohmann::json& j, const FieldContext& ctx) {
    out.Reset();
    if (j.is_null()) return;
    std::string_view id, type;
    fields::ParseReference(j.get_ref<const std::string&>(), id, type);
    out.Reset(ctx.ResolveObject(id));
}

nlohmann::json FieldTraits<Ref<SceneObject>>::Write(const Ref<SceneObject>& v, const FieldWriteContext& ctx) {
    if (!v) return nullptr;
    const std::string reference = fields::ReferenceTo(v.get(), nullptr, ctx);
    return reference.empty() ? nlohmann::json(nullptr) : nlohmann::json(reference);
}

std::string FieldTraits<TemplateRef>::Check(const nlohmann::json& j, const FieldContext& ctx) {
    if (j.is_null()) return "";
    if (!j.is_string() || j.get_ref<const std::string&>().empty())
        return fields::Expected(Detail(), j);
    if (!ctx.HasTemplate(j.get_ref<const std::string&>())) return "missing template " + fields::Quote(j.get_ref<const std::string&>());
    return "";
}

void FieldTraits<TemplateRef>::Read(TemplateRef& out, const nlohmann::json& j, const FieldContext&) {
    out.name = j.is_string() ? j.get<std::string>() : std::string();
}

nlohmann::json FieldTraits<TemplateRef>::Write(const TemplateRef& v, const FieldWriteContext&) {
    return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
}

}  // namespace engine
