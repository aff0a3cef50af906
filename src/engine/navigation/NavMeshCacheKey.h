#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

struct NavMeshGeometry;

// What a stored mesh was built from. `geometry` hashes every vertex, triangle and box of the
// level in collider order; `recipe` hashes the build settings, the tile builder's recipe
// number and Detour's data version. A stored mesh is used only when both match, that is
// when building now would give the same mesh.
struct NavMeshCacheKey {
    std::uint64_t geometry = 0;
    std::uint64_t recipe = 0;

    static NavMeshCacheKey Of(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    bool operator==(const NavMeshCacheKey&) const = default;
};

// A fast 64-bit hash of a block of bytes, for telling stored data apart and spotting damage
// (not proof against tampering): four lanes of multiply-and-rotate over 8-byte words.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);

}  // namespace engine
