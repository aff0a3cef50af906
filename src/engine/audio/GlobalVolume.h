#pragma once

namespace engine {

class Engine;

// The global volume that every sound of the game is heard at, 0..1 (default 1).
class GlobalVolume {
public:
    static float volume(Engine& engine);
    static void SetVolume(Engine& engine, float volume);
};

}  // namespace engine
