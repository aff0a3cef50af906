#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/ObjectTree.h"

namespace engine {

class TemplateSource;

// A checked template file (content/templates/NAME.json): one root object and its tree.
// Spawn builds it; scenes and other templates instance it with overrides.
class TemplateFile final : public ObjectTemplate {
public:
    // `chain` names the templates being read around this one, ending with this one.
    static LoadResult<TemplateFile> Parse(std::string_view text, std::string file, TemplateSource& templates,
                                          std::vector<std::string> chain);
    // Reads the file at `path`, named `file` in errors.
    static LoadResult<TemplateFile> ParseFile(const std::filesystem::path& path, std::string file, TemplateSource& templates,
                                              std::vector<std::string> chain);

    explicit TemplateFile(ObjectTree tree) : tree_(std::move(tree)) {}
    SceneObject& Build(Engine& engine, SceneObject* parent) const override;
    const ObjectTree& tree() const { return tree_; }

private:
    ObjectTree tree_;
};

}  // namespace engine
