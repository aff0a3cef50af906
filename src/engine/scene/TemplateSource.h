#pragma once

#include <string>
#include <vector>

#include "engine/scene/LoadResult.h"

namespace engine {

class MediaCatalogs;
class TemplateFile;

// Where a scene or template file finds the templates it names. Called from whichever
// thread checks the file, so implementations lock what they share.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;

    // Whether a template of that name exists, valid or not ("missing template" otherwise).
    virtual bool HasTemplate(const std::string& name) = 0;
    // The checked template, or the error that refused it (in the template's own file).
    // `chain` names the templates being read around this one, outermost first, so that a
    // template including itself is caught instead of recursing for ever.
    virtual LoadResult<TemplateFile> LoadTemplate(const std::string& name, const std::vector<std::string>& chain) = 0;
    // The catalogs that clip, material and controller names are checked against; null
    // when the files are checked without any.
    virtual MediaCatalogs* media() { return nullptr; }
};

}  // namespace engine
