/*
 * Serves templates from a map of texts, parsing each on first request and keeping the result, a
 * failed parse included, until Add clears them all. The parser gets this object as its source, so
 * a nested template may re-enter LoadTemplate on the same thread with the mutex held; hence the
 * recursive mutex.
 */
#include "engine/scene/MemoryTemplateSource.h"

#include "engine/scene/TemplateFile.h"

namespace engine {

void MemoryTemplateSource::Add(std::string name, std::string text) {
    std::lock_guard lock(mutex_);
    checked_.clear();  // a template may change what others that include it mean
    texts_[std::move(name)] = std::move(text);
}

bool MemoryTemplateSource::HasTemplate(const std::string& name) {
    std::lock_guard lock(mutex_);
    return texts_.count(name) != 0;
}

LoadResult<TemplateFile> MemoryTemplateSource::LoadTemplate(const std::string& name, const std::vector<std::string>& chain) {
    std::lock_guard lock(mutex_);
    const std::string shown = "templates/" + name + ".json";
    if (auto it = checked_.find(name); it != checked_.end()) return it->second;
    auto text = texts_.find(name);
    if (text == texts_.end()) return LoadResult<TemplateFile>::Fail({shown, "", "no such file"});
    // Loading b with chain {a} hands the parser {a, b}.
    std::vector<std::string> inner = chain;
    inner.push_back(name);
    LoadResult<TemplateFile> result = TemplateFile::Parse(text->second, shown, *this, std::move(inner));
    checked_.emplace(name, result);
    return result;
}

}  // namespace engine
