#pragma once

#include "engine/core/Behaviour.h"

namespace services {
class AnalyticsClient;
}

namespace game {

// Start-up check of the analytics service: once its dependencies are there, the game's
// events can be logged through app().
class analyticsSetup : public engine::Behaviour {
public:
    // The analytics client once the check said "available"; null before and otherwise.
    services::AnalyticsClient* app() const;

protected:
    void OnBegin() override;

private:
    bool available_ = false;
};

}  // namespace game
