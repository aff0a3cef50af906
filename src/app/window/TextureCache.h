#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {
class Texture;
}

namespace desktop {

// The GPU copies of the textures the game makes in code. A texture is uploaded when it is
// first drawn and again whenever its version changes; copies not drawn for a while are
// let go, as the textures behind them may be gone.
class TextureCache {
public:
    ~TextureCache();

    // The texture to draw, or 0 for an empty one.
    GLuint Get(const engine::Texture& texture);
    // Once a frame: forgets the copies that have not been asked for lately.
    void EndFrame();

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const engine::Texture*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace desktop
