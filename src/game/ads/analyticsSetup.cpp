/*
 * Asks the analytics service at start whether its dependencies are there and keeps only the yes or
 * no; app() turns that into a client pointer or null.
 */
#include "game/ads/analyticsSetup.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"

namespace game {

void analyticsSetup::OnBegin() {
    engine().System<services::Services>().analytics().CheckDependencies(
        [self = engine::Ref<analyticsSetup>(this)](services::Readiness status) {
            // The answer may arrive after this component has gone; the Ref then tests false and
            // nothing is touched.
            if (!self) return;
            self->available_ = status == services::Readiness::Ready;
            if (!self->available_) {
                self->log().Error(fmt::format("Could not resolve all analytics dependencies: {}", services::ToString(status)));
            }
        });
}

// Asked each time, not kept: the services may be reinstalled with new back-ends.
services::AnalyticsClient* analyticsSetup::app() const {
    return available_ ? &engine().System<services::Services>().analytics() : nullptr;
}

}  // namespace game

SC_REGISTER_COMPONENT(game::analyticsSetup, "analyticsSetup") {}
