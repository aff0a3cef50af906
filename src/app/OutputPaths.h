#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// A file a run reads or writes, with the name the refusal gives it.
struct NamedPath {
    std::string what;  // "--transcript", "the profile store"
    std::filesystem::path path;
};

// Why one of `outputs` must not be written: it would truncate the profile (or a file that
// goes with it), land in the content folder, or overwrite an input or another output of
// the same run. Checked before anything is opened for writing; empty when all is well.
// Empty paths are outputs not asked for; an empty profile is none to keep.
std::string CheckOutputs(const std::vector<NamedPath>& outputs, const std::filesystem::path& profile,
                         const std::filesystem::path& contentDir, const std::vector<NamedPath>& inputs);

}  // namespace app
