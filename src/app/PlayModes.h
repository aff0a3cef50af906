#pragma once

#include <ostream>

#include "app/HeadlessRunner.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"

namespace engine {
class Engine;
}

namespace app {

class InputReplay;
struct RecordingStart;

// The ways a set-up game is played besides a scenario script, each with the bot, the
// commentary and the replay the options ask for. Both return the exit status.

// The window, played by the person at it or watched while the bot plays (with its
// commentary in place of the debug log if asked).
int PlayInWindow(const ProgramOptions& options, WindowRequest request, const WindowLauncher& window, engine::Engine& engine,
                 std::ostream& out);

// A headless run without a script: watched, played by the bot, or replayed; recorded if
// asked. Status 3 when the bot's game hung.
int PlayHeadless(const ProgramOptions& options, HeadlessOptions run, const RecordingStart& start, InputReplay* replay,
                 engine::Engine& engine, std::ostream& out, std::ostream& err);

}  // namespace app
