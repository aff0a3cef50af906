#pragma once

#include "engine/core/JournalKind.h"

// The kinds of journal entry the programs record.
namespace app::journal {

inline constexpr engine::JournalKind kLog{"log"};          // a log line of a headless run: "level", "text"
inline constexpr engine::JournalKind kProfile{"profile"};  // a profile write: "key", "value", "before"

}  // namespace app::journal
