#pragma once

#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace app {

// A short fingerprint of a profile's keys and values (sorted by key), so that a recording
// can say which profile it started from without holding what that profile holds: the
// same entries give the same 16 hex digits on every machine, and any changed, added or
// removed entry gives others.
std::string ProfileFingerprint(const std::vector<engine::SettingsStore::Batch::Write>& entries);

}  // namespace app
