#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/TemplateSource.h"

namespace engine {

// Templates given as text rather than files, for tools and tests that check content
// without a content folder. Errors name them "templates/NAME.json".
class MemoryTemplateSource final : public TemplateSource {
public:
    // Names of clips, materials and controllers are checked against `media` when given.
    explicit MemoryTemplateSource(MediaCatalogs* media = nullptr) : media_(media) {}

    void Add(std::string name, std::string text);

    bool HasTemplate(const std::string& name) override;
    LoadResult<TemplateFile> LoadTemplate(const std::string& name, const std::vector<std::string>& chain) override;
    MediaCatalogs* media() override { return media_; }

private:
    MediaCatalogs* media_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, LoadResult<TemplateFile>, std::less<>> checked_;
};

}  // namespace engine
