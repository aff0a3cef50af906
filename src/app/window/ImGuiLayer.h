#pragma once

#include <memory>

#include <SDL.h>

struct ImGuiContext;

namespace desktop {

class FontSet;

// Dear ImGui over the window: its context, the SDL and OpenGL 3 back-ends from Debian's
// imgui package, and the game's fonts in its atlas. Game UI is painted on its background
// draw list; the debug window is an ordinary ImGui window above it.
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, SDL_GLContext context);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    const FontSet& fonts() const { return *fonts_; }
    // True when ImGui wants the event for itself (the debug window is under the mouse).
    bool Process(const SDL_Event& event);
    bool wantsMouse() const;
    void BeginFrame();
    void EndFrame();  // renders into the current framebuffer

private:
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
};

}  // namespace desktop
