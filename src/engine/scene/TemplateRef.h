#pragma once

#include <string>

namespace engine {

// A template named in a scene file field; Engine::Spawn builds it.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

}  // namespace engine
