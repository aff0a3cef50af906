#pragma once

namespace kit {
class CharacterInput;
}

namespace app {

// The character a player's hands are on in a level: the one the level placed for this
// run. Null in the menus and before the level has placed it. The bot and a replay both
// hand their inputs to this one, so a replay drives exactly what was recorded.
kit::CharacterInput* PlayerSeat();

}  // namespace app
