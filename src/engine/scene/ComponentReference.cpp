/*
 * Builds the Markdown reference of component types from the registry. Types are grouped into
 * layers by the namespace at the start of their demangled C++ name, and each gets a field table
 * and a list of methods. Default values come from running each field's own writer on the type's
 * prototype component, so they follow the code without a second list to maintain.
 */
#include "engine/scene/ComponentReference.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"

namespace engine {

namespace {

// Defaults are written from a detached component: it references nothing in any scene.
class OutsideAnyScene final : public FieldWriteContext {
public:
    // With no scene there are no ids to give, so an object has an empty one.
    std::string IdOf(const SceneObject&) const override { return {}; }
};

struct Layer {
    std::string_view prefix;  // of the type's C++ name
    std::string_view title;
};
// The order here is the order of the sections in the output. The first matching prefix wins, and
// the trailing "::" keeps a namespace that merely starts with the same letters from matching.
constexpr Layer kLayers[] = {
    {"engine::", "Engine"},
    {"kit::", "Character kit"},
    {"game::", "Game"},
};

std::string CppName(const ComponentType& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling
    // fails the raw type name is used, which does not start with a layer prefix, so the type lands
    // under "Other".
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.type.name());
}

std::string_view LayerOf(const ComponentType& type) {
    const std::string name = CppName(type);
    for (const Layer& layer : kLayers) {
        // The view returned refers to a string literal in kLayers, not to the local name, so it
        // outlives this call.
        if (std::string_view(name).starts_with(layer.prefix)) return layer.title;
    }
    return "Other";
}

// "component \"@id/Type\": Text" from the reference's description (fields::ComponentRefDetail).
std::string ComponentRefKind(std::string_view detail) {
    constexpr std::string_view kTo = " to a ", kEnd = ", or null";
    // For "reference to a Door, or null", " to a " is found at 9 and the ending at 19, so the text
    // taken starts at 15 and is 19 - 9 - 6 = 4 long: "Door". A description without both markers is
    // returned whole.
    const std::size_t to = detail.find(kTo);
    const std::size_t end = detail.rfind(kEnd);
    if (to == std::string_view::npos || end == std::string_view::npos || end < to) return std::string(detail);
    return fmt::format("component \"@id/Type\": {}", detail.substr(to + kTo.size(), end - to - kTo.size()));
}

// What the kind of value is, briefly; kinds whose values a short name cannot say in full
// (enums, lists, references to a type, assets, calls) give their whole description.
std::string KindOf(const FieldInfo& field) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind added later; until it gets a case, the return below gives its description.
    switch (field.kind) {
        case FieldKind::Bool:
            return "true/false";
        case FieldKind::Int:
            return "whole number";
        case FieldKind::Float:
            return "number";
        case FieldKind::String:
            return "text";
        case FieldKind::Vec2:
            return "[x, y]";
        case FieldKind::Vec3:
            return "[x, y, z]";
        case FieldKind::Vec4:
            return "[x, y, z, w]";
        case FieldKind::Color:
            return "colour";
        case FieldKind::ObjectRef:
            return "object \"@id\"";
        case FieldKind::TemplateRef:
            return "template name";
        case FieldKind::AudioClip:
            return "audio clip name";
        case FieldKind::Event:
            return "calls [{target, method, arg}]";
        case FieldKind::ComponentRef:
            return ComponentRefKind(field.detail);
        case FieldKind::Enum:
        case FieldKind::Array:
        case FieldKind::Asset:
            return field.detail;
    }
    return field.detail;
}

// JSON as a file would hold it, floats written as the float they are (0.1, not 0.100000001).
std::string Written(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        const auto f = static_cast<float>(d);
        // A double that survives the trip through float came from a float, or equals one, and is
        // printed with the fewest digits that identify that float: 0.10000000149011612 becomes
        // 0.1. Other values keep their double digits.
        if (std::isfinite(d) && static_cast<double>(f) == d) return fmt::format("{}", f);
        return fmt::format("{}", d);
    }
    if (value.is_array()) {
        std::string text = "[";
        // Recursion applies the same float rule to the elements of vectors, colours and nested
        // lists. JSON objects fall through to dump(), so floats inside them are written the
        // library's way.
        for (std::size_t i = 0; i < value.size(); ++i) text += fmt::format("{}{}", i ? ", " : "", Written(value[i]));
        return text + "]";
    }
    return value.dump();
}

std::string DefaultOf(const ComponentType& type, const FieldInfo& field) {
    const Component* prototype = type.Prototype();
    // Without a prototype there is no component to read a default from, so the cell shows a dash.
    if (!prototype) return "—";
    return fmt::format("`{}`", Written(field.write(*prototype, OutsideAnyScene())));
}

// Table cells may not hold a bar or a line break.
std::string Cell(std::string text) {
    std::string cell;
    for (char ch : text) {
        // "a|b" becomes "a\|b", which Markdown shows as a bar instead of starting a new column.
        if (ch == '|')
            cell += "\\|";
        else if (ch == '\n')
            cell += ' ';
        else
            cell += ch;
    }
    return cell;
}

// Empty for a method without an argument, so that it is listed as `Name()`.
std::string_view ArgumentOf(ArgKind arg) {
    switch (arg) {
        case ArgKind::None:
            return "";
        case ArgKind::Int:
            return "whole number";
        case ArgKind::Float:
            return "number";
        case ArgKind::String:
            return "text";
        case ArgKind::Bool:
            return "true/false";
    }
    return "";
}

// Empty when the member is the type's own. The leading space lets callers append the result
// directly to the name.
std::string Inherited(const std::string& from) { return from.empty() ? std::string() : fmt::format(" (from {})", from); }

// Appends one type's section. Every branch ends in a blank line, which Markdown needs between a
// table and the paragraph or heading after it.
void WriteType(std::string& out, const ComponentType& type) {
    out += fmt::format("### {}\n\n", type.name);
    if (!type.create) out += "Not created from a file; code adds it.\n\n";
    if (type.fields.empty()) {
        out += "No fields.\n\n";
    } else {
        out += "| field | kind | unit | default |\n|---|---|---|---|\n";
        for (const FieldInfo& field : type.fields) {
            // Kind, unit and default pass through Cell because their text may hold bars or line
            // breaks; the field name goes in as it is.
            out += fmt::format("| `{}`{} | {} | {} | {} |\n", field.name, Inherited(field.from), Cell(KindOf(field)),
                               Cell(field.unit), Cell(DefaultOf(type, field)));
        }
        out += "\n";
    }
    if (!type.methods.empty()) {
        out += "Methods:";
        for (std::size_t i = 0; i < type.methods.size(); ++i) {
            const MethodInfo& m = type.methods[i];
            out += fmt::format("{} `{}({})`{}", i ? "," : "", m.name, ArgumentOf(m.arg), Inherited(m.from));
        }
        out += "\n\n";
    }
}

}  // namespace

// Returns the whole document as one string. Within a layer, types keep the order in which
// registry.All() gives them.
std::string ComponentReference(const ComponentRegistry& registry) {
    std::string out =
        "# Component reference\n\n"
        "Every component type that scene and template files may name, with its fields and the\n"
        "methods that buttons, toggles and scene events may call. This file is generated from\n"
        "the component registry; a test fails when it no longer matches the code, so after\n"
        "changing a registration write it again:\n\n"
        "    build/dev/src/app/sectorclear validate --types > docs/components.md\n\n"
        "How each kind of value is written, and the units and axes, are in\n"
        "[content/FORMAT.md](../content/FORMAT.md). A field marked \"from\" a base is shared by\n"
        "every type built on that base. Defaults are what a component has when its file leaves\n"
        "the field out.\n";
    const std::vector<const ComponentType*> types = registry.All();
    std::vector<std::string_view> layers;
    for (const Layer& layer : kLayers) layers.push_back(layer.title);
    // Must be the same text that LayerOf returns for unmatched types; if the two differ, those
    // types drop out of the document.
    layers.push_back("Other");
    for (std::string_view layer : layers) {
        bool any = false;
        for (const ComponentType* type : types) {
            if (LayerOf(*type) != layer) continue;
            // The heading waits for the first type of its layer, so a layer without types leaves
            // no empty section.
            if (!any) out += fmt::format("\n## {}\n\n", layer);
            any = true;
            WriteType(out, *type);
        }
    }
    while (out.ends_with("\n\n")) out.pop_back();
    // Each section closes with a blank line, and the loop above trims the end so that the document
    // finishes with a single newline.
    return out;
}

}  // namespace engine
