#include "app/window/Screenshot.h"

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace desktop {

std::string WriteBackBufferPng(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no pixels to save";
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up, a PNG's top-down: write from the last row with a negative stride.
    const auto* last = pixels.data() + row * static_cast<std::size_t>(height - 1);
    if (!stbi_write_png(file.c_str(), width, height, 3, last, -static_cast<int>(row))) return "cannot write " + file.string();
    return {};
}

}  // namespace desktop
