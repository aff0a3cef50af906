#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/window/AdScreenPainter.h"
#include "app/window/DebugView.h"
#include "app/window/FrameClock.h"
#include "app/window/RenderSettings.h"
#include "app/window/Letterbox.h"
#include "app/window/ParticleBatch.h"
#include "app/window/ShapeBatch.h"
#include "app/window/ViewFinder.h"
#include "app/window/WindowOptions.h"
#include "engine/debug/DebugLine.h"
#include "game/settings/ControlAction.h"

namespace engine {
class Engine;
}

namespace desktop {

class FontSet;
class GlWindow;
class ImGuiLayer;
class PlayerInput;
class SceneRenderer;
class SdlAudioBackend;
class TextureCache;
class UiPainter;

// One running game in a window: the frame loop's single frame (input, one engine step by
// the measured and clamped frame time, drawing) and everything the window owns for it.
// The engine is set up (content, services) by the caller, as for the headless runner.
class GameWindow {
public:
    static constexpr float kMouseDegreesPerPixel = 0.15f;  // at the standard sensitivity

    GameWindow(engine::Engine& engine, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles input, steps and draws one frame, and waits out the rest of it; false once
    // the player or the game asked to quit.
    bool RunFrame();
    // The next frame drawn is also written to `file`.
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    const std::string& lastScreenshotError() const { return screenshotError_; }
    std::uint64_t screenshotsTaken() const { return screenshotsTaken_; }

    const Letterbox& letterbox() const { return box_; }
    glm::ivec2 drawableSize() const;
    bool mouseCaptured() const { return captured_; }
    FrameClock& clock() { return clock_; }
    DebugView& debugView() { return debug_; }
    // What the picture draws (shadows, effects), as the player's settings last set it; a
    // test or a benchmark may change it between frames.
    RenderSettings& renderSettings();
    const ShapeBatch& shapes() const { return batch_; }
    const ParticleBatch& particles() const { return particles_; }
    // The sound back-end, or null when the window runs without sound.
    SdlAudioBackend* sound() const { return sound_; }

private:
    void HandleEvents();
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down, bool imguiTookIt);
    void HandlePadButton(const SDL_ControllerButtonEvent& button);
    void HandleClick(glm::vec2 windowPoint);
    void PressControlFor(std::optional<game::ControlAction> action);
    void ApplySettings();
    void HookPlayer();
    bool Playing() const;
    void UpdateCapture();
    void FeedInput();
    void FollowWindowSize();
    void Draw();
    void DrawUi(const ViewPose& view);
    void TakeScreenshot();
    void WaitOutFrame(std::uint64_t frameStart) const;
    void InstallSound(const WindowOptions& options);
    std::filesystem::path NewScreenshotName() const;

    engine::Engine& engine_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<ImGuiLayer> imgui_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<UiPainter> uiPainter_;
    std::shared_ptr<PlayerInput> player_;
    AdScreenPainter ads_;
    DebugView debug_;
    FrameClock clock_;
    ShapeBatch batch_;
    ParticleBatch particles_;
    engine::DebugLines debugLines_;
    Letterbox box_;
    SdlAudioBackend* sound_ = nullptr;  // owned by the engine's audio system
    std::function<void()> beforeFrame_;
    std::uint64_t lastFrame_ = 0;
    bool quit_ = false;
    bool pace_ = true;
    bool captured_ = false;
    bool hooked_ = false;
    std::uint64_t appliedSettings_ = 0;  // the settings' revision last applied
    bool fullScreenSetting_ = false;
    std::optional<glm::vec2> pressAt_;  // where the left button went down, for taps
    std::optional<std::filesystem::path> screenshot_;
    std::string screenshotError_;
    std::uint64_t screenshotsTaken_ = 0;
};

}  // namespace desktop
