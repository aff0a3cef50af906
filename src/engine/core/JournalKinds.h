#pragma once

#include "engine/core/JournalKind.h"

// The kinds of journal entry the engine records.
namespace engine::journal {

inline constexpr JournalKind kScene{"scene"};               // a scene became active: "name"
inline constexpr JournalKind kPanelShown{"panel shown"};    // an object named ...Panel came: "path"
inline constexpr JournalKind kPanelHidden{"panel hidden"};  // and went: "path"

}  // namespace engine::journal
