#pragma once

#include "engine/core/JournalKind.h"

// The kinds of journal entry the character kit records.
namespace kit::journal {

inline constexpr engine::JournalKind kDamage{"damage"};  // health lost: "target", "amount", "health"

}  // namespace kit::journal
