#pragma once

#include <cstdint>

namespace game {

// The menu's values that outlive a scene change. The menu controller itself comes with
// the menu; until then this holds only what the gameplay scene sets on its way back.
class MainMenuController {
public:
    // Set by the level's "next" button: the menu then opens the episode list.
    static inline bool fromGameplay = false;
    static inline std::int32_t panel_no = 0;
};

}  // namespace game
