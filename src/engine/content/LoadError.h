#pragma once

#include <string>

namespace engine {

// Why a content file was refused: the file as shown to people ("content/scenes/Level.json"),
// the JSON path inside it ("objects[3].components[1].fields.speed"; empty for the file as a
// whole) and the problem.
struct LoadError {
    std::string file;
    std::string path;
    std::string message;

    // "content/scenes/Level.json: objects[3].components[1].fields.speed: expected a number, ..."
    std::string ToString() const;
    friend bool operator==(const LoadError&, const LoadError&) = default;
};

}  // namespace engine
