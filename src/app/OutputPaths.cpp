/*
 * Compares each output path with everything a run must keep and returns the first clash as a
 * message. CheckOutputs gathers the inputs and the profile's files into one list, then tests each
 * output against that list, the outputs before it and the content folder. Both SamePlace and
 * WithinFolder only look at the disk and create nothing.
 */
#include "app/OutputPaths.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace app {

namespace {

// Whether two paths name one file or folder: the same place once links and "..", ".",
// relative parts are resolved, or, when both exist, the same file on disk (a hard link).
bool SamePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // std::filesystem::equivalent needs files that exist. The error code overloads keep a failed
    // lookup from throwing, and the comparison by path then decides.
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec)) return true;
    const auto resolved = [](const std::filesystem::path& p) {
        std::error_code error;
        // An output often does not exist yet; weakly_canonical resolves the part that does and
        // appends the rest.
        std::filesystem::path full = std::filesystem::weakly_canonical(p, error);
        return error ? std::filesystem::absolute(p, error).lexically_normal() : full;
    };
    return resolved(a) == resolved(b);
}

bool WithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // The climb starts at the path itself, so naming the folder counts as being within it.
    for (std::filesystem::path up = path; !up.empty(); up = up.parent_path()) {
        if (SamePlace(up, folder)) return true;
        // A root directory is its own parent and would keep the loop going forever.
        if (up == up.parent_path()) break;
    }
    return false;
}

// The files that go with a profile: its log and index, its lock and the analytics log
// beside it.
std::vector<NamedPath> ProfileFiles(const std::filesystem::path& profile) {
    const std::string file = profile.string();
    // The suffixes go onto the full file name: "save.db" gives "save.db-wal".
    return {{"the profile store", profile},
            {"the profile store's log", file + "-wal"},
            {"the profile store's index", file + "-shm"},
            {"the profile store's journal", file + "-journal"},
            {"the profile store's lock", file + ".lock"},
            {"the analytics log", profile.parent_path() / "events.jsonl"}};
}

}  // namespace

std::string CheckOutputs(const std::vector<NamedPath>& outputs, const std::filesystem::path& profile,
                         const std::filesystem::path& contentDir, const std::vector<NamedPath>& inputs) {
    std::vector<NamedPath> kept = inputs;
    if (!profile.empty()) {
        for (NamedPath& file : ProfileFiles(profile)) kept.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty()) continue;
        const auto refuse = [&](const NamedPath& other) {
            return fmt::format("{} {} names {} ({}); choose another file", out.what, out.path.string(), other.what,
                               other.path.string());
        };
        for (const NamedPath& other : kept) {
            if (SamePlace(out.path, other.path)) return refuse(other);
        }
        // Looking only at earlier outputs tests each pair once and never an output against itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (!outputs[j].path.empty() && SamePlace(out.path, outputs[j].path)) return refuse(outputs[j]);
        }
        if (WithinFolder(out.path, contentDir))
            return fmt::format("{} {} lies in the content folder ({}); choose a file outside it", out.what, out.path.string(),
                               contentDir.string());
    }
    return {};
}

}  // namespace app
