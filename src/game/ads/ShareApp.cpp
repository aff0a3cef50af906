/*
 * Fills in missing share text when the component is created, then hands it to the platform's share
 * call on request.
 */
#include "game/ads/ShareApp.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/ads/StoreLinks.h"

namespace game {

void ShareApp::OnCreate() {
    if (!subject.empty() && !body.empty()) return;
    std::string error;
    const std::shared_ptr<const StoreLinks> links = StoreLinks::Get(error);
    if (!links) {
        log().Error("ShareApp has no share text: " + error);
        return;
    }
    // Each field is filled on its own, so a subject set in the scene stays even when the body
    // comes from the asset.
    if (subject.empty()) subject = links->shareSubject;
    if (body.empty()) body = links->shareBody;
}

void ShareApp::shareText() { engine().System<engine::Platform>().Share(subject, body); }

}  // namespace game

SC_REGISTER_COMPONENT(game::ShareApp, "ShareApp") {
    SC_FIELD(subject);
    SC_FIELD(body);
    SC_METHOD(shareText);
}
