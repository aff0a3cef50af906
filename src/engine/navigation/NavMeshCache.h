#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshCacheKey.h"
#include "engine/navigation/NavMeshTileData.h"

namespace engine {

// Built meshes kept on disk, one file per scene, so that loading a level again reads its mesh
// instead of building it. Only a regular file is opened (a pipe under the name would hold the
// start up), and used only when its key matches and it reads back whole and sound; anything
// else is passed over (the caller rebuilds, and the rebuild overwrites it). Files are written to a temporary name and renamed, so
// a reader never sees half of one.
class NavMeshCache {
public:
    // An empty folder turns the cache off.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    bool enabled() const { return !folder_.empty(); }

    // The tiles stored for `scene` under `key`. Nothing when there is no file or it was
    // built from something else; nothing with `problem` set when a file is there but
    // cannot be used (unreadable, damaged, from another version).
    std::optional<std::vector<NavMeshTileData>> Load(std::string_view scene, const NavMeshCacheKey& key,
                                                     std::string& problem) const;

    // Tiles laid out as a file holds them. Pack a tile before the mesh takes it: the mesh
    // writes into its tiles' data.
    struct Packed {
        std::vector<unsigned char> bytes;
        std::uint32_t tiles = 0;
        void Add(const NavMeshTileData& tile);
    };
    // False with `problem` set when the file could not be written.
    bool Store(std::string_view scene, const NavMeshCacheKey& key, const Packed& packed, std::string& problem) const;

    // The file for a scene: its name cleaned to letters, digits, '-' and '_', plus a hash of
    // the full name so that names cleaned alike do not share a file.
    std::filesystem::path FileFor(std::string_view scene) const;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
