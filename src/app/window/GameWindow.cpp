/*
 * Runs one game in a window. Each RunFrame takes SDL events, passes settings and input on, steps
 * the engine when the clock allows it, then draws the scene, the UI and any requested screenshot
 * before swapping. Two pieces of state tie the frame together: box_, the letterboxed picture that
 * drawing and clicks both go through, and captured_, which says whether the mouse and keys drive
 * the character or the pointer taps the UI. The order inside RunFrame matters, because
 * UpdateCapture judges the state the step left behind and FeedInput uses that verdict on the
 * following frame.
 */
#include "app/window/GameWindow.h"

#include <cmath>
#include <ctime>

#include <epoxy/gl.h>
#include <imgui.h>

#include "app/window/FontSet.h"
#include "app/window/GlWindow.h"
#include "app/window/ImGuiLayer.h"
#include "app/window/PlayerInput.h"
#include "app/window/SceneRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlAudioBackend.h"
#include "engine/audio/SoundRecipes.h"
#include "app/window/TextureCache.h"
#include "app/window/UiPainter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemUrlOpener.h"
#include "engine/rendering/ParticleWorld.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "game/settings/ActionButton.h"
#include "game/settings/PlayerSettings.h"
#include "kit/KitHooks.h"
#include "kit/character/CharacterInput.h"
#include "services/Services.h"

namespace desktop {

namespace {
constexpr float kAspect = 16.0f / 9.0f;
}  // namespace

// The window comes first because ImGuiLayer needs its SDL handle and GL context, and UiPainter in
// turn needs ImGui's fonts and the texture cache. Members are destroyed in reverse order of
// declaration, so window_, declared ahead of the others that draw, takes the context down after
// they are gone.
GameWindow::GameWindow(engine::Engine& engine, const WindowOptions& options) : engine_(engine) {
    // --fullscreen holds for this run; the setting is the player's choice from run to run.
    fullScreenSetting_ = game::PlayerSettings::Of(engine_).values().fullScreen;
    // fullScreenSetting_ keeps the saved setting alone, without the option. With --fullscreen
    // given and the setting off, ApplySettings compares off with off and leaves the window full
    // screen until the player changes the setting.
    window_ = std::make_unique<GlWindow>("Sector Clear", options.width, options.height, options.fullscreen || fullScreenSetting_);
    imgui_ = std::make_unique<ImGuiLayer>(window_->sdl(), window_->context());
    sceneRenderer_ = std::make_unique<SceneRenderer>();
    textures_ = std::make_unique<TextureCache>();
    uiPainter_ = std::make_unique<UiPainter>(imgui_->fonts(), *textures_);
    player_ = std::make_shared<PlayerInput>();
    game::PlayerSettings::Of(engine_).SetPicture(
        {.drawn = true, .shadows = SceneRenderer::kFeatures.shadows, .particles = SceneRenderer::kFeatures.particles});
    debug_.visible = options.debugView;
    pace_ = options.paceFrames;
    beforeFrame_ = options.beforeFrame;
    engine_.System<engine::Platform>().SetUrlOpener(std::make_unique<engine::SystemUrlOpener>());
    float dpi = 0;
    // SDL returns 0 on success. If the display reports no usable density, the Screen keeps the
    // value it already had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->sdl()), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        engine_.System<engine::Screen>().SetDpi(dpi);
    if (options.sound) InstallSound(options);
    FollowWindowSize();
    // Taken last, so the first frame's measured time does not include the time spent building the
    // window and loading sound.
    lastFrame_ = SDL_GetPerformanceCounter();
}

// The body runs before any member is destroyed, so SDL's controller subsystem, which window_ shuts
// down, is still up when the pad is closed. The engine is only referenced here and keeps its audio
// system, so the back-end is taken out of it explicitly.
GameWindow::~GameWindow() {
    if (sound_) engine_.System<engine::Audio>().SetBackend(nullptr);
    if (player_->gamepad()) SDL_GameControllerClose(player_->gamepad());
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void GameWindow::InstallSound(const WindowOptions& options) {
    engine::SoundRecipes recipes;
    const std::filesystem::path file = options.contentDir / "audio" / engine::SoundRecipes::kFileName;
    // A recipe file that fails to load is logged and does not stop the window; the back-end is
    // still built with whatever recipes holds.
    if (std::string problem = recipes.LoadFile(file); !problem.empty()) engine_.log().Error("sound: " + problem);
    auto backend = std::make_unique<SdlAudioBackend>(engine_.media().Get<engine::AudioClipCatalog>(), recipes, engine_.log());
    // The plain pointer is taken before the move hands ownership to the audio system. It is valid
    // only while that back-end stays installed.
    sound_ = backend.get();
    engine::Audio& audio = engine_.System<engine::Audio>();
    audio.SetBackend(std::move(backend));
    // The volumes may have been set before this back-end could hear them.
    engine::AudioEvent volume{engine::AudioEventKind::ListenerVolume};
    volume.volume = audio.heardVolume();
    sound_->Execute(volume);
    for (const engine::AudioChannel channel : {engine::AudioChannel::Effects, engine::AudioChannel::Music}) {
        engine::AudioEvent level{engine::AudioEventKind::ChannelVolume};
        level.channel = channel;
        level.volume = audio.channelVolume(channel);
        sound_->Execute(level);
    }
}

glm::ivec2 GameWindow::drawableSize() const { return window_->drawableSize(); }

RenderSettings& GameWindow::renderSettings() { return sceneRenderer_->settings; }

// ---- the frame ----

bool GameWindow::RunFrame() {
    // The measured time runs from the start of one frame to the start of the next, so it includes
    // drawing, the swap and any sleep of the frame before.
    const std::uint64_t frameStart = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(frameStart - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = frameStart;
    HandleEvents();
    // A quit from the window ends the run before another step or draw. A quit asked for by the
    // game during the step is noticed at the end, after its last frame is drawn.
    if (quit_) return false;
    FollowWindowSize();
    // Without a value the engine stands still, but events, settings and drawing go on, so a held
    // game still answers its keys and repaints.
    const std::optional<float> step = clock_.StepFor(measured);
    // A bot acts only on frames the game moves: a held game holds its taps too.
    if (step && beforeFrame_) beforeFrame_();
    // Runs after beforeFrame_, so an input source installed by that callback is found in place and
    // is not replaced.
    HookPlayer();
    ApplySettings();
    FeedInput();
    if (step) engine_.Step(*step);
    UpdateCapture();
    Draw();
    debug_.RecordFrame(static_cast<float>(measured * 1000.0));
    if (pace_) WaitOutFrame(frameStart);
    return !quit_ && !engine_.System<engine::Platform>().quitRequested();
}

void GameWindow::WaitOutFrame(std::uint64_t frameStart) const {
    // With vsync the swap has already waited; without it, sleep rather than spin.
    const double period = 1.0 / window_->refreshRate();
    // The sleep is cut to whole milliseconds. At 60 Hz the period is about 16.67 ms; with 10.2 ms
    // spent, 6.47 ms remain and SDL_Delay gets 6. With a millisecond or less to go there is no
    // sleep at all.
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent + 0.001 < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
}

// Fits the picture to the window on every frame and tells the engine's Screen only when the
// rounded size changes. A 1920 x 1200 window gives a 1920 x 1080 picture with bars of 60 above and
// below, and the Screen sees 1920 x 1080. A window without area gives an empty box, and the Screen
// keeps its last size.
void GameWindow::FollowWindowSize() {
    const glm::ivec2 size = window_->size();
    box_ = Letterbox::Fit(static_cast<float>(size.x), static_cast<float>(size.y));
    engine::Screen& screen = engine_.System<engine::Screen>();
    const int w = static_cast<int>(std::lround(box_.width)), h = static_cast<int>(std::lround(box_.height));
    if (w > 0 && h > 0 && (screen.width() != w || screen.height() != h)) screen.SetResolution(w, h);
}

// ---- input ----

void GameWindow::HandleEvents() {
    SDL_Event e;
    // Empties the whole queue, so the step sees all input that arrived since the previous frame.
    while (SDL_PollEvent(&e)) {
        // ImGui is shown every event, but its answer only affects mouse buttons; keys reach the
        // game whatever it returns.
        const bool imguiTookIt = imgui_->Process(e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // A minimised window stands for the phone app going to the background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_.System<engine::Platform>().SetInForeground(false);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine_.System<engine::Platform>().SetInForeground(true);
                // Keys let go in another window never send their up here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) player_->keyboardMouse().ReleaseAll();
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, otherwise holding F1 or F11 would flip its switch over
                // and over.
                if (!e.key.repeat) HandleKey(e.key);
                break;
            case SDL_KEYUP:
                player_->keyboardMouse().KeyUp(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_MOUSEMOTION:
                // Relative travel means something only while the mouse is captured; a free pointer
                // must not turn the character.
                if (captured_)
                    player_->keyboardMouse().AddMouseTravel(
                        {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
                break;
            case SDL_MOUSEBUTTONDOWN:
                HandleMouseButton(e.button, true, imguiTookIt);
                break;
            case SDL_MOUSEBUTTONUP:
                HandleMouseButton(e.button, false, imguiTookIt);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The first controller is used and others are ignored while it is open. In this
                // event `which` is a device index, as SDL_GameControllerOpen expects; in the
                // removal event it is an instance id, hence the different comparison there.
                if (!player_->gamepad()) player_->SetGamepad(SDL_GameControllerOpen(e.cdevice.which));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* pad = player_->gamepad();
                    pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                    SDL_GameControllerClose(pad);
                    player_->SetGamepad(nullptr);
                    // A controller that is unplugged sends no button-up events, so whatever it
                    // held is released here.
                    player_->ReleasePad();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                HandlePadButton(e.cbutton);
                break;
            case SDL_CONTROLLERAXISMOTION:
                player_->PadAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
                // Only a stick or trigger reading that Axis() does not turn into zero makes the
                // controller the current device.
                if (PlayerInput::Axis(e.caxis.value) != 0)
                    game::PlayerSettings::Of(engine_).SetDevice(game::PlayerSettings::Device::Controller);
                break;
            default:
                break;
        }
    }
}

// While the game is played the mouse buttons fire and aim; otherwise a left click is a
// tap on the screen.
void GameWindow::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down, bool imguiTookIt) {
    // Buttons other than left and right get an empty name, which the checks below treat as not
    // bound to anything.
    const std::string_view name = button.button == SDL_BUTTON_LEFT    ? kit::KeyboardMouseInput::kMouseLeft
                                  : button.button == SDL_BUTTON_RIGHT ? kit::KeyboardMouseInput::kMouseRight
                                                                      : std::string_view();
    // The release is passed on even when the mouse is no longer captured, so a button pressed in
    // play and let go over a panel does not stay down.
    if (!down && !name.empty()) player_->keyboardMouse().KeyUp(name);
    if (down) game::PlayerSettings::Of(engine_).SetDevice(game::PlayerSettings::Device::Keyboard);
    if (captured_) {
        if (down && !name.empty()) player_->keyboardMouse().KeyDown(name);
        return;
    }
    if (button.button != SDL_BUTTON_LEFT) return;
    const glm::vec2 at(static_cast<float>(button.x), static_cast<float>(button.y));
    if (down) {
        // A press that ImGui took leaves pressAt_ empty, so its release cannot become a tap on the
        // game below.
        if (!imguiTookIt) pressAt_ = at;
        return;
    }
    // A tap needs both press and release outside ImGui, and it lands where the button is let go.
    // The press is forgotten either way.
    if (pressAt_ && !imguiTookIt) HandleClick(at);
    pressAt_.reset();
}

// The controller's layout is fixed: its buttons act as ControlActions() lists them.
void GameWindow::HandlePadButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    const std::string_view name = PlayerInput::ButtonName(button.button);
    player_->PadButton(name, down);
    if (!down) return;
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    settings.SetDevice(game::PlayerSettings::Device::Controller);
    PressControlFor(game::ActionOnPadButton(name));
}

// An action that a control on the screen carries goes to that control, as a tap would.
void GameWindow::PressControlFor(std::optional<game::ControlAction> action) {
    if (action && game::InfoOf(*action).pressesControl) game::ActionButton::Press(engine_, *action);
}

// The function keys are dealt with first and return, so they keep working while the settings wait
// for a key, can't be chosen there, and never reach the character's input.
void GameWindow::HandleKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_F1:
            debug_.visible = !debug_.visible;
            return;
        case SDLK_F2:
            clock_.ToggleHeld();
            return;
        case SDLK_F3:
            // Holding first makes F3 work from a running game as well: it stops the game and asks
            // for one step.
            clock_.SetHeld(true);
            clock_.StepOnce();
            return;
        case SDLK_F11: {
            game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
            // Only the setting changes here; ApplySettings switches the window later in the same
            // frame.
            settings.SetFullScreen(!settings.values().fullScreen);
            return;
        }
        case SDLK_F12:
            RequestScreenshot(NewScreenshotName());
            return;
        default:
            break;
    }
    // Keys are known by SDL's name for them, and the key-up event uses the same name, so a press
    // and its release match.
    const std::string name = SDL_GetKeyName(key.keysym.sym);
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    if (settings.capturing()) {
        settings.OfferKey(name);  // a key being chosen in the settings does nothing else
        return;
    }
    settings.SetDevice(game::PlayerSettings::Device::Keyboard);
    // The key is recorded even outside play; FeedInput lets it go before the step in that case.
    // The control lookup below does not depend on capture, so keys can press on-screen controls
    // either way.
    player_->keyboardMouse().KeyDown(name);
    PressControlFor(settings.values().keys.ActionOn(name));
}

// The window's share of the settings: keys, mouse and controller, full screen.
void GameWindow::ApplySettings() {
    const game::PlayerSettings& settings = game::PlayerSettings::Of(engine_);
    // Work is done only when the settings' revision has moved. Changes made directly through
    // renderSettings() therefore last until the player next changes a setting.
    if (settings.revision() == appliedSettings_) return;
    appliedSettings_ = settings.revision();
    const game::SettingsValues& values = settings.values();
    using game::ControlAction;
    kit::KeyboardMouseInput& keys = player_->keyboardMouse();
    const auto keyOf = [&](ControlAction action) { return values.keys.KeyOf(action); };
    keys.bindings.forward = keyOf(ControlAction::MoveForward);
    keys.bindings.back = keyOf(ControlAction::MoveBack);
    keys.bindings.left = keyOf(ControlAction::MoveLeft);
    keys.bindings.right = keyOf(ControlAction::MoveRight);
    keys.bindings.fire = keyOf(ControlAction::Fire);
    keys.bindings.aim = keyOf(ControlAction::Aim);
    keys.bindings.reload = keyOf(ControlAction::Reload);
    keys.bindings.block = keyOf(ControlAction::Cover);
    keys.bindings.grenade.clear();  // through the HUD's grenade button, which counts them
    // The setting is a percentage: 50 gives 0.5, so the mouse turns 0.15 * 0.5 = 0.075 degrees per
    // pixel. The same factor scales the stick.
    const float sensitivity = static_cast<float>(values.mouseSensitivity) / 100.0f;
    keys.mouseSensitivity = kMouseDegreesPerPixel * sensitivity;
    keys.invertY = values.invertLook;
    // Controller buttons come from the fixed action table, not from the player's values, unlike
    // the keys above.
    const auto padOf = [](ControlAction action) { return std::string(game::InfoOf(action).padButton); };
    player_->pad.fire = padOf(ControlAction::Fire);
    player_->pad.aim = padOf(ControlAction::Aim);
    player_->pad.reload = padOf(ControlAction::Reload);
    player_->pad.block = padOf(ControlAction::Cover);
    player_->stickLookScale = sensitivity;
    player_->invertY = values.invertLook;
    sceneRenderer_->settings.shadows = values.shadows;
    // The cast relies on effectsQuality using the same numbering as RenderSettings::Quality.
    sceneRenderer_->settings.effects = static_cast<RenderSettings::Quality>(values.effectsQuality);
    if (values.fullScreen != fullScreenSetting_) {
        fullScreenSetting_ = values.fullScreen;
        window_->SetFullscreen(values.fullScreen);
    }
}

// A click is a tap on the reference canvas: the ads on screen see it first, then the
// engine's UI hit test, as a finger on the phone would.
void GameWindow::HandleClick(glm::vec2 windowPoint) {
    // Clicks on the bars are dropped. In a 1920 x 1200 window the scale is 1.5 and the top bar 60,
    // so a click at (960, 660) becomes (640, 400) on the canvas.
    if (!box_.Contains(windowPoint)) return;
    const glm::vec2 canvas = box_.ToCanvas(windowPoint);
    if (ads_.Tap(engine_.System<services::Services>().adScreen(), canvas)) return;
    engine_.System<engine::UiInput>().QueueTap(canvas);
}

// The player character takes its input from this window unless something else (a bot)
// already drives it.
void GameWindow::HookPlayer() {
    hooked_ = false;
    engine::SceneObject* player = engine_.FindByTag("Player");
    auto* input = player ? player->GetInChildren<kit::CharacterInput>() : nullptr;
    if (!input) return;
    if (!input->source()) input->SetSource(player_);
    hooked_ = input->source() == player_.get();
}

// Playing: the mouse steers the character. Menus, panels, a frozen or held game, an ad
// and the debug window all give the pointer back.
bool GameWindow::Playing() const {
    // Time scale counts as well as the clock: a game that sets its scale to zero frees the pointer
    // even though frames are still being stepped.
    if (!hooked_ || clock_.held() || debug_.visible || engine_.time().scale() <= 0) return false;
    if (auto* services = engine_.FindSystem<services::Services>(); services && services->adScreen().IsFullScreenShowing())
        return false;
    const kit::KitHooks* hooks = engine_.FindSystem<kit::KitHooks>();
    // With no hook installed the game counts as being played; otherwise the hook's answer decides.
    return !(hooks && hooks->aimFlag) || hooks->aimFlag();
}

void GameWindow::UpdateCapture() {
    const bool want = Playing();
    // SDL is called only on a change.
    if (want == captured_) return;
    captured_ = want;
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    // A click begun before the switch must not be completed as a tap after it.
    pressAt_.reset();
}

// Only a game being played hears the keys: what was held or pressed over a panel is let
// go, so it does not act once play goes on.
void GameWindow::FeedInput() {
    // captured_ is still the verdict from the end of the previous frame, so keys start to count
    // one frame after play resumes.
    if (!captured_) player_->keyboardMouse().ReleaseAll();
    player_->SetListening(captured_);
}

// ---- drawing ----

void GameWindow::Draw() {
    const glm::ivec2 drawable = window_->drawableSize();
    const glm::ivec2 size = window_->size();
    // Letterbox works in window pixels but GL draws in framebuffer pixels. A window 1280 wide with
    // a drawable of 2560 gives a factor of 2; a window of zero width falls back to 1.
    const Letterbox pixels = box_.ScaledBy(size.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(size.x) : 1.0f);
    // glClear obeys the scissor box, so it has to be off for the bars to be cleared to black too.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The picture: the letterboxed part of the window, GL's y counted from the bottom.
    const GLint x = static_cast<GLint>(std::lround(pixels.x));
    // With a drawable 1200 high, a top bar of 60 and a picture of 1080, the lower edge is at 1200
    // - 60 - 1080 = 60.
    const GLint y = static_cast<GLint>(std::lround(static_cast<float>(drawable.y) - pixels.y - pixels.height));
    const GLsizei w = static_cast<GLsizei>(std::lround(pixels.width)), h = static_cast<GLsizei>(std::lround(pixels.height));
    glViewport(x, y, w, h);
    // The viewport alone does not limit clears; the scissor keeps them inside the picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const ViewPose view = ViewFinder::Find(engine_);
    // The world is heard from where it is seen.
    engine_.System<engine::Audio>().SetListener(view.position, view.rotation);
    batch_.Build(engine_.System<engine::Rendering>(), view, engine_.time().realClock());
    engine::ParticleWorld& effects = engine_.System<engine::ParticleWorld>();
    // The wish for particles is passed on before the batch is built, so a changed setting shows in
    // this same frame.
    effects.SetEnabled(sceneRenderer_->particlesWanted());
    particles_.Build(effects);
    // The list is refilled each frame, and before the scene is drawn because the scene renderer
    // draws these lines.
    debugLines_.clear();
    debug_.CollectLines(engine_, debugLines_);
    sceneRenderer_->Draw(batch_, particles_, view, {x, y, w, h}, debugLines_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);

    DrawUi(view);
    // Must come after the UI and before the swap: the picture is read from the back buffer, whose
    // content is undefined once swapped.
    TakeScreenshot();
    window_->Swap();
    textures_->EndFrame();
}

void GameWindow::DrawUi(const ViewPose& view) {
    imgui_->BeginFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Keeps the UI off the bars, as game UI may reach past the canvas edge.
    list.PushClipRect({box_.x, box_.y}, {box_.x + box_.width, box_.y + box_.height}, false);
    // Painting order is stacking order: canvases in the world, then the screen's UI, then ads over
    // both. The projection uses the picture's fixed 16:9 shape, not the window's.
    uiPainter_->PaintWorldCanvases(engine_, list, box_, view.Projection(kAspect) * view.ViewMatrix());
    uiPainter_->PaintScreen(engine_, list, box_);
    const engine::Screen& screen = engine_.System<engine::Screen>();
    ads_.Paint(engine_.System<services::Services>().adScreen(), list, box_, imgui_->fonts(),
               {static_cast<float>(screen.width()), static_cast<float>(screen.height())});
    list.PopClipRect();
    // A true result asks for a screenshot, which Draw takes right after this method, so it shows
    // the current frame.
    if (debug_.Draw(engine_, clock_, view, batch_, sound_ ? sound_->mixer().playingVoices() : 0))
        RequestScreenshot(NewScreenshotName());
    imgui_->EndFrame();
}

void GameWindow::TakeScreenshot() {
    if (!screenshot_) return;
    const glm::ivec2 drawable = window_->drawableSize();
    // An empty string means success. lastScreenshotError() thus always tells about the latest
    // attempt.
    screenshotError_ = WriteBackBufferPng(*screenshot_, drawable.x, drawable.y);
    if (screenshotError_.empty()) {
        ++screenshotsTaken_;
        engine_.log().Debug("screenshot saved to " + screenshot_->string());
    } else {
        engine_.log().Error("screenshot: " + screenshotError_);
    }
    // Cleared after a failure too, so a file that can't be written is not tried again every frame.
    screenshot_.reset();
}

// The running number keeps two shots within one second apart; it counts successful ones, so after
// two the next name ends in "-3.png". The path is relative to the working directory.
std::filesystem::path GameWindow::NewScreenshotName() const {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    return std::filesystem::path("sectorclear-" + std::string(stamp) + "-" + std::to_string(screenshotsTaken_ + 1) + ".png");
}

}  // namespace desktop
