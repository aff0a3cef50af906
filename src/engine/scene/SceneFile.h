#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadResult.h"
#include "engine/scene/ObjectTree.h"

namespace engine {

class Engine;
class SceneObject;
class TemplateSource;

// A checked scene file (content/scenes/NAME.json), ready to build on the main thread.
class SceneFile {
public:
    static LoadResult<SceneFile> Parse(std::string_view text, std::string file, TemplateSource& templates);
    // Reads the file at `path`, named `file` in errors.
    static LoadResult<SceneFile> ParseFile(const std::filesystem::path& path, std::string file, TemplateSource& templates);

    explicit SceneFile(ObjectTree tree) : tree_(std::move(tree)) {}
    // Builds every object as scene roots; see ObjectTree::Build. Returns the roots.
    std::vector<SceneObject*> Build(Engine& engine) const;
    const ObjectTree& tree() const { return tree_; }

private:
    ObjectTree tree_;
};

}  // namespace engine
