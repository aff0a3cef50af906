/*
 * Gives the parts of a level their shared helpers, built on the engine that the level supplies.
 * State lives in the engine's settings and CrossScene, not here. Absent scene objects or ads are
 * logged, and play goes on.
 */
#include "game/level/LevelContext.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "game/profile/CrossScene.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"

namespace game {

// A reference into the engine's carried state: writing through it changes the level number for
// GameManager too, and for the next scene.
std::int32_t& LevelContext::levelNo() const { return CrossScene::Of(engine()).levelNo; }

PlayerProfile LevelContext::profile() const { return PlayerProfile(engine().settings()); }

// The field name serves only the error line.
void LevelContext::Show(const engine::Ref<engine::SceneObject>& object, const char* field, bool active) const {
    if (object) {
        object->Activate(active);
    } else {
        LogMissing(field);
    }
}

void LevelContext::LogMissing(const std::string& what) const {
    engine().log().Error("GameManager: " + what + " is not set in the scene");
}

void LevelContext::AskForInterstitial() const {
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->ShowInterstialAds();
    } else {
        engine().log().Warning("GameManager: no ads facade in this run; no interstitial");
    }
}

void LevelContext::LogAnalytics(const char* event, const char* parameter, std::int64_t value) const {
    engine().System<services::Services>().analytics().Record(event, parameter, value);
}

}  // namespace game
