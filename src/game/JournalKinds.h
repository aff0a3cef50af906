#pragma once

#include "engine/core/JournalKind.h"

// The kinds of journal entry the game records; the bot, the run's checks and the
// commentary listen for them.
namespace game::journal {

inline constexpr engine::JournalKind kLevelStart{"level start"};        // "chapter", "level"
inline constexpr engine::JournalKind kCheckpoint{"checkpoint"};         // "name", "quota"
inline constexpr engine::JournalKind kKill{"kill"};                     // "count", "quota"
inline constexpr engine::JournalKind kLevelComplete{"level complete"};  // "chapter", "level", "stars", "cash"
inline constexpr engine::JournalKind kLevelFail{"level fail"};          // "chapter", "level"
inline constexpr engine::JournalKind kCashCredit{"cash credit"};        // "amount", "reason"
inline constexpr engine::JournalKind kPurchase{"purchase"};             // "price", "item"
inline constexpr engine::JournalKind kRewardGranted{"reward granted"};  // "for"
inline constexpr engine::JournalKind kHint{"hint"};                     // a first-time hint shown: "hint"

}  // namespace game::journal
