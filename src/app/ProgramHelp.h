#pragma once

namespace CLI {
class App;
}

namespace app {

// --version (the version and the content folder in use) and what --help shows besides the
// options: every option in a group of what it is for, then examples. After every option
// and subcommand is added.
void AddHelpAndVersion(CLI::App& cli);

}  // namespace app
