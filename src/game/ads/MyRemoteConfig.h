#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "services/core/Readiness.h"

namespace game {

// The remote switches the game reads; each allows one interstitial at its point of the
// game, except the banner switch, which is only reported.
namespace remote_keys {
inline constexpr std::string_view Home_inter_ad_active_fps_shooting_qx = "Home_inter_ad_active_fps_shooting_qx";
inline constexpr std::string_view Exit_inter_ad_active_fps_shooting_qx = "Exit_inter_ad_active_fps_shooting_qx";
inline constexpr std::string_view Select_episode_inter_ad_active_fps_shooting_qx =
    "Select_episode_inter_ad_active_fps_shooting_qx";
inline constexpr std::string_view gameplay_banner_ad_active = "gameplay_banner_ad_active";
}  // namespace remote_keys

// Fetches the remote switches and activates them. Persistent: made in the first scene.
// Switches are read straight from the remote-configuration service; one never fetched,
// or not defined by the server, reads false. Nothing is fetched until the services'
// dependency check has said they are available, and never when it said they are not.
class MyRemoteConfig : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<MyRemoteConfig> instance{};

    void InitializeRemote();
    void FetchRemote();
    void ShowData();

    // A switch's value as the game reads it.
    bool GetBool(std::string_view key) const;

protected:
    void OnCreate() override;
    void OnBegin() override;

private:
    enum class Dependencies { Checking, Available, Unavailable };

    void OnDependenciesChecked(services::Readiness status);
    void StartFetch();
    void OnFetched(bool canceled, bool faulted);

    Dependencies dependencies_ = Dependencies::Checking;
    bool fetchWaiting_ = false;  // asked for before the check answered
};

}  // namespace game
