/*
 * Parses scene text or a file into an object tree and wraps it in a shared, constant SceneFile, or
 * passes on the parser's error. Both entry points use one helper and differ only in the parser
 * call they give it.
 */
#include "engine/scene/SceneFile.h"

#include "engine/scene/ContentParser.h"

namespace engine {

namespace {
// `read` fills the tree and returns an error or nothing. On an error the partly filled tree is
// dropped here.
template <typename Read>
LoadResult<SceneFile> Checked(std::string file, TemplateSource& templates, Read&& read) {
    ContentParser parser(std::move(file), ContentParser::Kind::Scene, templates);
    ObjectTree tree;
    if (auto error = read(parser, tree)) return LoadResult<SceneFile>::Fail(std::move(*error));
    return {std::make_shared<const SceneFile>(std::move(tree)), std::nullopt};
}
}  // namespace

LoadResult<SceneFile> SceneFile::Parse(std::string_view text, std::string file, TemplateSource& templates) {
    return Checked(std::move(file), templates, [&](ContentParser& p, ObjectTree& tree) { return p.Parse(text, tree); });
}

LoadResult<SceneFile> SceneFile::ParseFile(const std::filesystem::path& path, std::string file, TemplateSource& templates) {
    return Checked(std::move(file), templates, [&](ContentParser& p, ObjectTree& tree) { return p.ParseFile(path, tree); });
}

std::vector<SceneObject*> SceneFile::Build(Engine& engine) const {
    const std::vector<SceneObject*> built = tree_.Build(engine, nullptr);
    std::vector<SceneObject*> roots;
    for (std::size_t i = 0; i < built.size(); ++i) {
        // Built objects and nodes share their indexes.
        if (tree_.nodes()[i].parent < 0) roots.push_back(built[i]);
    }
    return roots;
}

}  // namespace engine
