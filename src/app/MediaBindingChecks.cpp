/*
 * Looks through the object tree of each template and scene that loads for components whose needed
 * field is unset. CheckMediaBindings hands each tree to CheckTree, which holds its components
 * against kBindings by way of IsSet and tallies the misses per table row. A file therefore yields
 * at most one problem per row, however many objects lack the field. The problems gather in one
 * list, templates before scenes.
 */
#include "app/MediaBindingChecks.h"

#include <map>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/ObjectTree.h"

namespace app {

namespace {

// The fields without which a component of the type does nothing, and what they hold.
struct Binding {
    std::string_view type;
    std::string_view field;
    std::string_view expected;
};

constexpr Binding kBindings[] = {
    {"Animator", "controller", "an animator controller"},
    {"SoundsHandler", "DoorOpenClip", "the gates' opening clip"},
    {"SoundsHandler", "DoorCloseClip", "the gates' closing clip"},
};

// A null value and an empty string count as unset, and so does a field that FieldsOf does not
// yield. The first field of that name decides.
bool IsSet(const engine::ObjectTree& tree, const engine::ComponentNode& component, std::string_view field) {
    for (const engine::FieldValue& value : tree.FieldsOf(component)) {
        if (value.field->name != field) continue;
        return !value.value.is_null() && !(value.value.is_string() && value.value.str().empty());
    }
    return false;
}

// Climbs from the object to its root and puts each parent's name in front, so "Door" under "Room"
// gives "Room/Door". A negative parent ends the climb, which is why the index is signed.
std::string PathOf(const engine::ObjectTree& tree, std::size_t index) {
    std::string path;
    for (std::int32_t at = static_cast<std::int32_t>(index); at >= 0; at = tree.nodes()[static_cast<std::size_t>(at)].parent)
        path = path.empty() ? tree.nodes()[static_cast<std::size_t>(at)].name
                            : tree.nodes()[static_cast<std::size_t>(at)].name + "/" + path;
    return path;
}

void CheckTree(const std::string& file, const engine::ObjectTree& tree, std::vector<std::string>& problems) {
    struct Missing {
        std::string firstPath;
        int count = 0;
    };
    // The keys point into one array, so ordering them by address gives the table's order.
    std::map<const Binding*, Missing> missing;  // in the order of kBindings
    for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
        for (const engine::ComponentNode& component : tree.ComponentsOf(tree.nodes()[i])) {
            for (const Binding& binding : kBindings) {
                if (component.type->name != binding.type || IsSet(tree, component, binding.field)) continue;
                Missing& m = missing[&binding];
                // Only the first miss, in node order, needs its path built.
                if (m.count++ == 0) m.firstPath = PathOf(tree, i);
            }
        }
    }
    for (const auto& [binding, m] : missing) {
        std::string problem = fmt::format("{}: {}/{}.{}: expected {}, found none", file, m.firstPath, binding->type,
                                          binding->field, binding->expected);
        // The first miss is already named, so three misses read "(and 2 more in this file)".
        if (m.count > 1) problem += fmt::format(" (and {} more in this file)", m.count - 1);
        problems.push_back(std::move(problem));
    }
}

}  // namespace

std::vector<std::string> CheckMediaBindings(const engine::ContentLibrary& library) {
    std::vector<std::string> problems;
    const std::filesystem::path& contentDir = library.contentDir();
    // Files that do not read are reported by the file checks; nothing is seen of them here.
    for (const std::string& name : library.TemplateNames()) {
        if (auto loaded = library.LoadTemplate(name))
            CheckTree((contentDir / "templates" / (name + ".json")).string(), loaded.value->tree(), problems);
    }
    for (const std::string& name : library.SceneNames()) {
        if (auto loaded = library.Load(name))
            CheckTree((contentDir / "scenes" / (name + ".json")).string(), loaded.value->tree(), problems);
    }
    return problems;
}

}  // namespace app
