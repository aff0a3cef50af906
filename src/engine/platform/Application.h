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

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The platforms the game can believe it runs on. The desktop builds stand in for the
// phone build, so they report Android unless told otherwise.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, LinuxEditor };
std::string_view ToString(RuntimePlatform platform);

// A request for the device's share sheet.
struct ShareRequest {
    std::string subject;
    std::string text;
};

// The application's services: opening web pages, quitting, network reachability, the
// share sheet, the platform, and foreground/background changes.
class Application : public EngineSystem {
public:
    explicit Application(Engine& engine);
    ~Application() override;

    // Opens an http or https address with the installed opener (a recording one unless
    // the window installs the desktop's). Anything else is refused with a log line and
    // never reaches the opener. True when the address was handed on.
    bool OpenURL(std::string_view url);
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    UrlOpener& urlOpener() { return *opener_; }

    // Asks the program to end; the front-end ends its frame loop when it sees this.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    bool isNetworkReachable() const { return reachability_ != NetworkReachability::NotReachable; }

    // Hands a plain-text share to the share sheet; the window shows the latest one.
    void ShareText(std::string subject, std::string text);
    const std::vector<ShareRequest>& shareRequests() const { return shares_; }

    RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    bool isEditor() const { return platform_ == RuntimePlatform::LinuxEditor; }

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
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<ShareRequest> shares_;
    RuntimePlatform platform_ = RuntimePlatform::Android;
    bool inForeground_ = true;
    std::vector<std::pair<std::uint64_t, FocusListener>> focusListeners_;
    std::uint64_t nextListener_ = 1;
};

}  // namespace engine

SC_ENUM_NAMES(engine::NetworkReachability, {engine::NetworkReachability::NotReachable, "NotReachable"},
              {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
              {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"});
