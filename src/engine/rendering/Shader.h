#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// How the window draws a material. Only the built-in shaders exist: "Standard" (lit,
// with an emission colour), "Flat" and "FlatTexture".
class Shader {
public:
    const std::string& name() const { return name_; }
    bool lit() const { return lit_; }

    // Null when there is no shader of that name.
    static const Shader* Find(std::string_view name);
    // The same, writing a log line when there is none.
    static const Shader* Find(std::string_view name, Log& log);
    static const Shader& Standard();
    static const std::vector<const Shader*>& All();

private:
    Shader(std::string name, bool lit) : name_(std::move(name)), lit_(lit) {}

    std::string name_;
    bool lit_;
};

}  // namespace engine
