#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class Engine;

enum class Reachability { Offline, Mobile, LocalNetwork };

// The platforms the game can believe it runs on. The desktop builds stand in for the
// phone build, so they report Android unless told otherwise.
enum class PlatformKind { Android, Iphone, Desktop, Workbench };
std::string_view ToString(PlatformKind platform);

// A request for the device's share sheet.
struct ShareRequest {
    std::string subject;
    std::string text;
};

// The application's services: opening web pages, quitting, network reachability, the
// share sheet, the platform, and foreground/background changes.
class Platform : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Platform; }
    explicit Platform(Engine& engine);
    ~Platform() override;

    // Opens an http or https address with the installed opener (a recording one unless
    // the window installs the desktop's). Anything else is refused with a log line and
    // never reaches the opener. True when the address was handed on.
    bool OpenUrl(std::string_view url);
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    UrlOpener& urlOpener() { return *opener_; }

    // Asks the program to end; the front-end ends its frame loop when it sees this.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Reachability reachability() const { return reachability_; }
    void SetReachability(Reachability reachability) { reachability_ = reachability; }
    bool online() const { return reachability_ != Reachability::Offline; }

    // Hands a plain-text share to the share sheet; the window shows the latest one.
    void Share(std::string subject, std::string text);
    const std::vector<ShareRequest>& shareRequests() const { return shares_; }

    PlatformKind platform() const { return platform_; }
    void SetPlatform(PlatformKind platform) { platform_ = platform; }
    bool onWorkbench() const { return platform_ == PlatformKind::Workbench; }

    // Foreground and background, as the window's focus or a test says. Listeners hear
    // each real change, on the frame loop.
    using FocusListener = std::function<void(bool inForeground)>;
    bool inForeground() const { return inForeground_; }
    void SetInForeground(bool inForeground);
    std::uint64_t AddFocusListener(FocusListener listener);
    void RemoveFocusListener(std::uint64_t id);

private:
    Engine& engine_;
    std::unique_ptr<UrlOpener> opener_;
    bool quitRequested_ = false;
    Reachability reachability_ = Reachability::LocalNetwork;
    std::vector<ShareRequest> shares_;
    PlatformKind platform_ = PlatformKind::Android;
    bool inForeground_ = true;
    std::vector<std::pair<std::uint64_t, FocusListener>> focusListeners_;
    std::uint64_t nextListener_ = 1;
};

}  // namespace engine

SC_ENUM_NAMES(engine::Reachability, {engine::Reachability::Offline, "offline"}, {engine::Reachability::Mobile, "mobile"},
              {engine::Reachability::LocalNetwork, "local network"});
