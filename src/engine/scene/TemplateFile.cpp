#include "engine/scene/TemplateFile.h"

#include "engine/scene/ContentParser.h"

namespace engine {

LoadResult<TemplateFile> TemplateFile::Parse(std::string_view text, std::string file, TemplateSource& templates,
                                             std::vector<std::string> chain) {
    ContentParser parser(std::move(file), ContentParser::Kind::Template, templates, std::move(chain));
    ObjectTree tree;
    if (auto error = parser.Parse(text, tree)) return LoadResult<TemplateFile>::Fail(std::move(*error));
    return {std::make_shared<const TemplateFile>(std::move(tree)), std::nullopt};
}

SceneObject& TemplateFile::Build(Engine& engine, SceneObject* parent) const {
    return *tree_.Build(engine, parent).front();  // a template always has its one root
}

}  // namespace engine
