#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentLibrary;
}

namespace app {

// What a content file can leave out that leaves a prop or an enemy playing dead, though
// every file reads: an animator without a controller (the parameters its behaviour sets
// are dropped, so a gate never opens and a soldier never dissolves) and a sound handler
// without its clips (the gates it serves stay silent). Every scene and template of the
// library's folder is looked at with its templates expanded, so an instance that sets
// the field itself passes. One problem per file and missing field, reading
// "FILE: PATH/Type.field: expected ..., found none", with how many more objects of that
// file lack it too.
std::vector<std::string> CheckMediaBindings(const engine::ContentLibrary& library);

}  // namespace app
