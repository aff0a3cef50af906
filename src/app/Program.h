#pragma once

#include <ostream>

namespace app {

// The whole program behind main(): reads the command line, opens the profile, sets up
// the game and runs it (or validates content). Returns the exit status: 0 on success,
// 1 for a refused profile, content or start scene, 2 for a bad command line.
int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app
