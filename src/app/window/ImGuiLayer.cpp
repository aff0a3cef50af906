/*
 * Runs the Dear ImGui context through its life: set-up, events, and a frame opened by BeginFrame
 * and closed by EndFrame. Events go in through Process before BeginFrame, so that the new frame
 * sees them. ImGui calls act on the current context, which the constructor creates.
 */
#include "app/window/ImGuiLayer.h"

#include <stdexcept>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/window/FontSet.h"

namespace desktop {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the debug window's place is not worth a file
    io.LogFilename = nullptr;
    // The fonts are added to the atlas before the first frame, when the OpenGL back-end uploads it
    // as a texture.
    try {
        fonts_ = std::make_unique<FontSet>(*io.Fonts);
    } catch (...) {
        ImGui::DestroyContext(context_);
        throw;
    }
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext(context_);
        throw std::runtime_error("cannot start Dear ImGui's SDL and OpenGL back-ends");
    }
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

// ImGui is handed every event, but only buttons and the wheel can be claimed; keys and mouse
// motion return false.
bool ImGuiLayer::Process(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    return wantsMouse() && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL);
}

bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
