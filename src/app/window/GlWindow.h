#pragma once

#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace desktop {

// The SDL window with its OpenGL 3.3 core context: resizable, vsync where the driver
// offers it, and a full-screen switch that keeps the desktop's resolution. Throws
// std::runtime_error with SDL's reason when there is no display or no such context.
class GlWindow {
public:
    GlWindow(const std::string& title, int width, int height, bool fullscreen);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }

    glm::ivec2 size() const;          // window pixels, as mouse events count them
    glm::ivec2 drawableSize() const;  // framebuffer pixels (more on high-density screens)
    bool vsync() const { return vsync_; }
    float refreshRate() const;  // Hz of the display the window is on
    void SetFullscreen(bool full);
    bool fullscreen() const;
    void Swap() { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace desktop
