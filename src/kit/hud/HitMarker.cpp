/*
 * Polls the shared hit feed once a frame and turns new counts into a sound and recent times into a
 * fading mark. The counts last seen decide the sound, while the feed's times alone decide colour
 * and size.
 */
#include "kit/hud/HitMarker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "kit/KitAudio.h"
#include "kit/combat/HitFeed.h"

namespace kit {

engine::Color HitMarker::ColorAt(double since, bool kill) const {
    const float seconds = kill ? killSeconds : hitSeconds;
    if (since < 0 || seconds <= 0 || since >= seconds) return engine::Color::Clear();
    engine::Color c = kill ? killColor : hitColor;
    // Fades linearly: 0.25 s into a 0.5 s kill mark, half the alpha remains.
    c.a *= 1.0f - static_cast<float>(since) / seconds;
    return c;
}

void HitMarker::OnActivate() {
    const HitFeed& feed = HitFeed::Of(engine());
    // Starts from the current counts, so hits made before activation make no sound.
    seenHits_ = feed.hits();
    seenKills_ = feed.kills();
    engine::Image* image = marker ? marker.get() : Get<engine::Image>();
    if (auto* rect = image ? image->Get<engine::UiRect>() : nullptr) size_ = rect->size;
}

// After the frame's shots: a new hit or kill sounds once, and the mark shows the latest.
void HitMarker::OnLateFrame() {
    const HitFeed& feed = HitFeed::Of(engine());
    // Kills are tested first because a killing hit raises both counts; several in one frame still
    // give one sound.
    if (feed.kills() != seenKills_) {
        PlayEffect(*this, killSound);
    } else if (feed.hits() != seenHits_) {
        PlayEffect(*this, hitSound);
    }
    seenHits_ = feed.hits();
    seenKills_ = feed.kills();

    engine::Image* image = marker ? marker.get() : Get<engine::Image>();
    if (!image) return;
    const double now = time().realClock();
    const engine::Color kill = ColorAt(now - feed.lastKillAt(), true);
    // A kill's mark hides newer hits until it has faded out.
    image->color = kill.a > 0 ? kill : ColorAt(now - feed.lastHitAt(), false);
    if (auto* rect = image->Get<engine::UiRect>(); rect && size_ != glm::vec2(0))
        rect->size = kill.a > 0 ? size_ * killGrowth : size_;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::HitMarker, "HitMarker") {
    SC_FIELD(marker);
    SC_FIELD(hitColor);
    SC_FIELD(killColor);
    SC_FIELD(hitSeconds).Unit("s");
    SC_FIELD(killSeconds).Unit("s");
    SC_FIELD(killGrowth).Unit("×");
    SC_FIELD(hitSound);
    SC_FIELD(killSound);
}
