#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Opens the device's share sheet with a line about the game. Subject and body default to
// the "Store links" asset's share text when the scene leaves them empty.
class ShareApp : public engine::Behaviour {
public:
    std::string subject;
    std::string body;

    void shareText();

protected:
    void OnCreate() override;
};

}  // namespace game
