#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ContentLibrary;
class Engine;
class MediaCatalogs;
}  // namespace engine

namespace app {

// An engine of its own with one scene of the library built in it (nothing started), for
// the content checks to look at; none when the scene does not read, and then its error is
// added to `problems` (when given), never passed over in silence.
std::unique_ptr<engine::Engine> BuildSceneAlone(const engine::ContentLibrary& library,
                                                const std::shared_ptr<engine::MediaCatalogs>& media, const std::string& name,
                                                std::vector<std::string>* problems);

}  // namespace app
