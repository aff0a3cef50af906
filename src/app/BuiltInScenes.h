#pragma once

namespace engine {
class Engine;
}

namespace app {

// Scenes the program builds in code until they come from content files.
void RegisterBuiltInScenes(engine::Engine& engine);

}  // namespace app
