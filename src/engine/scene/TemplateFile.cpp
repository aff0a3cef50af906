/*
 * Turns template text, or a file at a path, into a shared TemplateFile that callers can only read.
 * Both entry points go through Checked and differ only in the parser call they hand it.
 */
#include "engine/scene/TemplateFile.h"

#include "engine/scene/ContentParser.h"

namespace engine {

namespace {
template <typename Read>
LoadResult<TemplateFile> Checked(std::string file, TemplateSource& templates, std::vector<std::string> chain, Read&& read) {
    ContentParser parser(std::move(file), ContentParser::Kind::Template, templates, std::move(chain));
    ObjectTree tree;
    // An error ends the load before any TemplateFile is made, so a partly filled tree is dropped
    // with this call.
    if (auto error = read(parser, tree)) return LoadResult<TemplateFile>::Fail(std::move(*error));
    return {std::make_shared<const TemplateFile>(std::move(tree)), std::nullopt};
}
}  // namespace

LoadResult<TemplateFile> TemplateFile::Parse(std::string_view text, std::string file, TemplateSource& templates,
                                             std::vector<std::string> chain) {
    return Checked(std::move(file), templates, std::move(chain),
                   [&](ContentParser& p, ObjectTree& tree) { return p.Parse(text, tree); });
}

LoadResult<TemplateFile> TemplateFile::ParseFile(const std::filesystem::path& path, std::string file, TemplateSource& templates,
                                                 std::vector<std::string> chain) {
    return Checked(std::move(file), templates, std::move(chain),
                   [&](ContentParser& p, ObjectTree& tree) { return p.ParseFile(path, tree); });
}

SceneObject& TemplateFile::Build(Engine& engine, SceneObject* parent) const {
    // front() needs at least one built object, so a tree given straight to the public constructor
    // must have a root too.
    return *tree_.Build(engine, parent).front();  // a template always has its one root
}

}  // namespace engine
