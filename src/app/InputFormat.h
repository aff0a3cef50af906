#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "app/InputRecording.h"
#include "kit/character/InputState.h"

namespace app {

// The JSON form of a recording's lines. Floats go through doubles and back unchanged,
// so a replayed input is bit for bit the recorded one.
nlohmann::ordered_json StartToJson(const RecordingStart& start);
nlohmann::ordered_json InputToJson(const kit::InputState& state);
// Empty when the value has the right shape; else what is wrong with it.
std::string StartFromJson(const nlohmann::json& json, RecordingStart& start);
std::string InputFromJson(const nlohmann::json& json, kit::InputState& state);

bool SameInput(const kit::InputState& a, const kit::InputState& b);

}  // namespace app
