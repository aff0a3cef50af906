/*
 * Holds the fixed table of built-in shaders and looks them up by exact, case-sensitive name. They
 * are built on first use and live until the program exits, so their addresses stay valid and a
 * pointer identifies a shader.
 */
#include "engine/rendering/Shader.h"

#include "engine/scene/FieldTraits.h"
#include "engine/util/Log.h"

namespace engine {

const Shader& Shader::Standard() {
    static const Shader standard("Standard", true);
    return standard;
}

const std::vector<const Shader*>& Shader::All() {
    static const Shader unlitColor("Flat", false);
    static const Shader unlitTexture("FlatTexture", false);
    static const std::vector<const Shader*> all{&Standard(), &unlitColor, &unlitTexture};
    return all;
}

const Shader* Shader::Find(std::string_view name) {
    // A linear scan; the first match wins, and an empty table entry cannot occur.
    for (const Shader* shader : All()) {
        if (shader->name() == name) return shader;
    }
    return nullptr;
}

const Shader* Shader::Find(std::string_view name, Log& log) {
    const Shader* shader = Find(name);
    if (!shader) log.Warning("Shader.Find: no shader named " + fields::Quote(name));
    return shader;
}

}  // namespace engine
