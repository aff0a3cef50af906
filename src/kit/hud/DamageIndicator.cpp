/*
 * Turns one character's health and hit events into fading arcs, a glowing edge and a looping
 * sound. Bind subscribes to the health component; the event handlers only record angles, times and
 * the last health. Once a frame OnLateFrame rebinds if the character has changed, works out the
 * low-health state, then paints from those records. Times come from the real clock throughout, so
 * they can be subtracted from one another.
 */
#include "kit/hud/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "kit/KitHooks.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitRecord.h"

namespace kit {

// Works in the ground plane and ignores height. With the view along +z and the character at the
// origin, a hit from (5, 0, 0) gives atan2(5, 0) = 90, and one from (0, 0, -5) gives 180.
float DamageIndicator::ScreenAngle(glm::vec3 at, glm::vec3 from, glm::vec3 forward) {
    const glm::vec2 toward(from.x - at.x, from.z - at.z);
    glm::vec2 ahead(forward.x, forward.z);
    // A hit straight above or below, or a vertical view, has no heading on the ground; normalizing
    // it would divide by zero.
    if (glm::length(toward) < 1e-4f || glm::length(ahead) < 1e-4f) return 0;
    ahead = glm::normalize(ahead);
    // The engine's right of +z is +x: clockwise seen from above.
    const glm::vec2 right(ahead.y, -ahead.x);
    return glm::degrees(std::atan2(glm::dot(toward, right), glm::dot(toward, ahead)));
}

void DamageIndicator::OnActivate() {
    // One record per arc image, each dated far in the past so it starts fully faded.
    shown_.assign(arcs.size(), Arc{});
    Bind();
}

void DamageIndicator::OnDeactivate() {
    Unbind();
    Heartbeat(false);
}

ThirdPersonCamera* DamageIndicator::View() const {
    if (camera) return camera.get();
    const auto& hook = engine().System<KitHooks>().playerCamera;
    return hook ? hook() : nullptr;
}

void DamageIndicator::Bind() {
    // Ends the old subscriptions first, so a rebind never leaves two handlers listening.
    Unbind();
    engine::SceneObject* character = target.get();
    if (!character) {
        ThirdPersonCamera* view = View();
        if (view && view->target) character = &view->target->object();
    }
    CharacterHealth* health = character ? character->Get<CharacterHealth>() : nullptr;
    // Both bound references stay empty here, so OnLateFrame tries again each frame until the
    // character has a health component.
    if (!health) return;
    boundTarget_ = *character;
    bound_ = health;
    // Seeded now so the first change is compared with this character's health, not with a previous
    // one's.
    lastHealth_ = health->health();
    healthHeard_ = health->healthChanged.Subscribe([this](float value) { OnHealth(value); });
    hitsHeard_ = health->hitTaken.Subscribe([this](const HitRecord& hit) { OnHit(hit); });
}

void DamageIndicator::Unbind() {
    healthHeard_.End();
    hitsHeard_.End();
    bound_.Reset();
    boundTarget_.Reset();
}

// A hit with a place of its own (not the gas, which hurts from all round) shows its side.
void DamageIndicator::OnHit(const HitRecord& hit) {
    // A position of exactly zero counts as no place, and hits the character deals itself are
    // skipped; a hit without an attacker still shows. The empty check also protects the modulo
    // below.
    if (shown_.empty() || !boundTarget_ || hit.Position == glm::vec3(0) || hit.Attacker.get() == boundTarget_.get()) return;
    ThirdPersonCamera* view = View();
    const glm::vec3 forward = view ? view->viewRotation() * glm::vec3(0, 0, 1) : boundTarget_->transform().forward();
    // The angle is fixed when the hit lands and doesn't follow later turns of the view.
    shown_[next_] = {ScreenAngle(boundTarget_->transform().position(), hit.Position, forward), time().realClock()};
    next_ = (next_ + 1) % shown_.size();
}

void DamageIndicator::OnHealth(float health) {
    // Healing only updates the stored value; a drop alone starts the flash.
    if (health < lastHealth_) flashAt_ = time().realClock();
    lastHealth_ = health;
}

void DamageIndicator::OnLateFrame() {
    engine::SceneObject* wanted = target.get();
    if (!wanted) {
        ThirdPersonCamera* view = View();
        wanted = view && view->target ? &view->target->object() : nullptr;
    }
    if (wanted != boundTarget_.get() || (wanted && !bound_)) Bind();
    const double now = time().realClock();
    // Zero health is excluded, so a dead character has no heartbeat. With a maximum of 100 and a
    // share of 0.25, low means above 0 and under 25.
    const bool low = bound_ && bound_->maxHealth > 0 && bound_->health() > 0 && bound_->health() < lowHealth * bound_->maxHealth;
    if (low && !low_) lowSince_ = now;
    // Compared before low_ is overwritten, so the sound starts or stops only on a change and isn't
    // restarted every frame.
    if (low != low_) Heartbeat(low);
    low_ = low;
    ShowArcs(now);
    ShowEdge(now);
}

void DamageIndicator::ShowArcs(double now) {
    for (std::size_t i = 0; i < arcs.size() && i < shown_.size(); ++i) {
        engine::Image* image = arcs[i].get();
        if (!image) continue;
        const float age = static_cast<float>(now - shown_[i].at);
        // At 0.6 s of a 1.2 s fade half is left, giving an alpha of 0.425.
        const float left = arcSeconds > 0 ? 1.0f - age / arcSeconds : 0.0f;
        image->color = {color.r, color.g, color.b, std::clamp(left, 0.0f, 1.0f) * 0.85f};
        image->SetFillAmount(arcDegrees / 360.0f);
        // Set back by half the width to centre the arc on the hit: 90 degrees with a 50 degree arc
        // becomes 65.
        image->angle = shown_[i].angle - arcDegrees * 0.5f;
    }
}

// The edge: a flash with each loss, and while low a beat in time with the heartbeat.
void DamageIndicator::ShowEdge(double now) {
    engine::Image* image = vignette.get();
    if (!image) return;
    const float flash =
        flashSeconds > 0 ? std::clamp(1.0f - static_cast<float>(now - flashAt_) / flashSeconds, 0.0f, 1.0f) : 0.0f;
    float beat = 0;
    if (low_ && beatSeconds > 0) {
        // The phase runs from 0 to 1 within each beat, counted from the moment health became low.
        // The alpha starts at 0.8, is about 0.54 halfway and eases down to 0.45.
        const float phase = static_cast<float>(std::fmod(now - lowSince_, static_cast<double>(beatSeconds))) / beatSeconds;
        beat = 0.45f + 0.35f * (1.0f - phase) * (1.0f - phase);
    }
    // The stronger of the two wins rather than their sum, so a flash during a beat can't push the
    // alpha past 0.8.
    image->color = {color.r, color.g, color.b, std::max(flash * 0.55f, beat)};
}

void DamageIndicator::Heartbeat(bool on) {
    auto* source = Get<engine::AudioSource>();
    if (!source || !heartbeat) return;
    if (!on || settings().GetInt("Sound", 1) != 1) {
        source->Stop();
        return;
    }
    if (!source->live()) return;
    source->clip = heartbeat;
    source->SetLoop(true);
    source->Play();
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::DamageIndicator, "DamageIndicator") {
    SC_FIELD(target);
    SC_FIELD(camera);
    SC_FIELD(arcs);
    SC_FIELD(vignette);
    SC_FIELD(color);
    SC_FIELD(arcSeconds).Unit("s");
    SC_FIELD(arcDegrees).Unit("°");
    SC_FIELD(flashSeconds).Unit("s");
    SC_FIELD(lowHealth).Unit("share of the maximum");
    SC_FIELD(beatSeconds).Unit("s");
    SC_FIELD(heartbeat);
}
