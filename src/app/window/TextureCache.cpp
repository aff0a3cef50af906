/*
 * Keeps one OpenGL texture per game texture, keyed by its address, and converts float colours to
 * bytes on upload. Get stamps an entry with the current frame, and EndFrame advances that count
 * and drops entries whose stamp is too old. Uploads and deletions, the destructor's included, need
 * the OpenGL context to be current.
 */
#include "app/window/TextureCache.h"

#include <vector>

#include "engine/ui/Texture.h"

namespace desktop {

namespace {
constexpr std::uint64_t kKeepFrames = 120;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::Get(const engine::Texture& texture) {
    if (texture.empty()) return 0;
    Entry& entry = entries_[&texture];
    entry.lastUsed = frame_;
    // A changed version falls through and uploads again under the same id.
    if (entry.id != 0 && entry.version == texture.version()) return entry.id;
    if (entry.id == 0) glGenTextures(1, &entry.id);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(texture.pixels().size() * 4);
    for (const engine::Color& c : texture.pixels()) rgba.insert(rgba.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    entry.version = texture.version();
    return entry.id;
}

void TextureCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& item) {
        // A copy last used in frame 0 is kept through frame 120 and deleted at 121.
        if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
        glDeleteTextures(1, &item.second.id);
        return true;
    });
}

}  // namespace desktop
