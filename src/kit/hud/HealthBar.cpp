/*
 * Shows a character's health as an image's fill and a whole number. Binding subscribes to the
 * health component and paints the current value at once; later changes repaint through Show.
 */
#include "kit/hud/HealthBar.h"

#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/character/CharacterHealth.h"

namespace kit {

void HealthBar::OnActivate() { BindToTarget(); }

void HealthBar::OnDeactivate() { Unbind(); }

// A changed target is noticed here, once a frame; changes of health arrive as they happen.
void HealthBar::OnLateFrame() {
    // The second test retries each frame while the target has no bound health component.
    if (target != boundTarget_ || (target && !bound_)) BindToTarget();
}

void HealthBar::BindToTarget() {
    Unbind();
    boundTarget_ = target;
    CharacterHealth* health = target ? target->Get<CharacterHealth>() : nullptr;
    if (!health) return;
    // Set before Show runs, because Show takes the maximum from it.
    bound_ = health;
    listening_ = health->healthChanged.Subscribe([this](float value) { Show(value); });
    Show(health->health());
}

void HealthBar::Unbind() {
    listening_.End();
    bound_.Reset();
    boundTarget_.Reset();
}

void HealthBar::Show(float health) {
    const float maximum = bound_ ? bound_->maxHealth : 0.0f;
    if (engine::Image* image = fill ? fill.get() : Get<engine::Image>()) {
        image->SetFillAmount(maximum > 0 ? health / maximum : 0.0f);
    }
    // Rounded up, so 0.4 health reads 1 and not 0 while the character still has some.
    if (healthText) healthText->text = std::to_string(static_cast<int>(std::ceil(health)));
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::HealthBar, "HealthBar") {
    SC_FIELD(target);
    SC_FIELD(fill);
    SC_FIELD(healthText);
}
