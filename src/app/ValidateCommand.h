#pragma once

#include <filesystem>
#include <ostream>

// `sectorclear validate [CONTENT_DIR]`: checks every file of the content folder (scenes,
// templates, clips and the window's sound recipes, services, remote config, ads ids and
// store links), that the scenes the game opens by name are there, the levels, and that
// every animator has its controller and every sound handler its clips; prints each error
// on its own line and a summary. 0 when all are valid, 1 otherwise.
int RunValidate(const std::filesystem::path& contentDir, std::ostream& out);

// `sectorclear validate --types`: prints the Markdown reference of every component type
// (docs/components.md). Always 0.
int PrintComponentReference(std::ostream& out);

// The content folder: an installed program's own (share/sectorclear/content beside its
// bin/), else ./content when there is one, else the first content/ found beside the
// program or above it (a build folder sits inside the project).
std::filesystem::path DefaultContentDir();
