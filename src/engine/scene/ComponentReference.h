#pragma once

#include <string>

namespace engine {

class ComponentRegistry;

// The Markdown reference of every component type in the registry: each type's fields
// (what they hold, the unit where one is registered, the value a new component has) and
// the methods that buttons, toggles and scene events may call, grouped by the layer the
// type belongs to. `sectorclear validate --types` prints it; docs/components.md keeps it.
std::string ComponentReference(const ComponentRegistry& registry);

}  // namespace engine
