#pragma once

#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace app {

// Values stored under the wrong type, as an editor or another tool may leave them: the game
// would read a number key holding text as its default and write over it at the next change,
// losing it for good. Text that is a whole number in range goes back as that number, a
// number under a text key ("sysString", the key bindings) as its decimal text; other text
// under a number key cannot be read as anything, so the profile is refused naming the key.
struct ProfileValueTypes {
    engine::SettingsStore::Batch repairs;
    std::vector<std::string> notes;  // what each repair did, for the player
    std::string refusal;             // the first value that cannot be put right; empty when none

    static ProfileValueTypes Check(const std::vector<engine::SettingsStore::Batch::Write>& entries);
};

}  // namespace app
