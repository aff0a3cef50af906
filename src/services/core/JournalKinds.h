#pragma once

#include "engine/core/JournalKind.h"

// The kinds of journal entry the local service back-ends record.
namespace services::journal {

inline constexpr engine::JournalKind kAdRequested{"ad requested"};                   // "network", "format", "unit"
inline constexpr engine::JournalKind kAdShown{"ad shown"};                           // "network", "format", "unit"
inline constexpr engine::JournalKind kAdShowFailed{"ad show failed"};                // "network", "format", "unit", "reason"
inline constexpr engine::JournalKind kAdClosed{"ad closed"};                         // "network", "format", "unit", "outcome"
inline constexpr engine::JournalKind kRewardedAdCompleted{"rewarded ad completed"};  // "network", "unit"
inline constexpr engine::JournalKind kAnalytics{"analytics"};  // "name", and "parameter", "value" when it has one

}  // namespace services::journal
