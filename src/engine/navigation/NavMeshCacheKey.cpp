/*
 * Reduces a level's geometry and the build recipe to two 64-bit hashes, so a stored mesh can be
 * matched without keeping its input. Each list is hashed as raw bytes, and the geometry lists are
 * chained by using one result as the seed of the next. The order of elements and of lists
 * therefore matters, and changing the hash in any way makes existing cache files miss.
 */
#include "engine/navigation/NavMeshCacheKey.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshTileBuilder.h"

namespace engine {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;

// Copied rather than read through a cast pointer, because p need not be aligned to 8 bytes.
std::uint64_t Word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    return w;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; }

std::uint64_t Merge(std::uint64_t hash, std::uint64_t lane) { return (hash ^ Round(0, lane)) * kPrime1 + kPrime4; }

// Each shift folds high bits into low ones and each multiply carries them up again, so that a
// change in one input bit reaches the whole result.
std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

template <typename T>
std::uint64_t HashVector(const std::vector<T>& items, std::uint64_t seed) {
    // The count is mixed into the seed, so the boundary between chained lists affects the result
    // as well as their contents.
    return HashBytes(items.data(), items.size() * sizeof(T), seed ^ items.size());
}

}  // namespace

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    std::uint64_t h;
    if (size >= 32) {
        std::uint64_t lanes[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
        // A block of 77 bytes takes two turns here (64 bytes), then one 8 byte word and 5 single
        // bytes below. Blocks under 32 bytes skip the lanes.
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], Word(p + 8 * i));
        }
        h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const std::uint64_t lane : lanes) h = Merge(h, lane);
    } else {
        h = seed + kPrime3;
    }
    h += size;
    for (; end - p >= 8; p += 8) h = std::rotl(h ^ Round(0, Word(p)), 27) * kPrime1 + kPrime4;
    for (; p < end; ++p) h = std::rotl(h ^ (*p * kPrime3), 11) * kPrime1;
    return Avalanche(h);
}

NavMeshCacheKey NavMeshCacheKey::Of(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    NavMeshCacheKey key;
    key.geometry = HashVector(geometry.vertices, 1);
    key.geometry = HashVector(geometry.triangles, key.geometry);
    std::vector<float> boxes;
    boxes.reserve(geometry.boxes.size() * 6);
    for (const NavMeshGeometry::Box& b : geometry.boxes) {
        boxes.insert(boxes.end(), {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z});
    }
    key.geometry = HashVector(boxes, key.geometry);

    // Field by field, so padding never counts.
    std::vector<std::uint32_t> recipe;
    for (const float f : {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope,
                          settings.cellSize, settings.cellHeight}) {
        // The exact bits are hashed, so even the smallest change to a setting gives another
        // recipe.
        recipe.push_back(std::bit_cast<std::uint32_t>(f));
    }
    recipe.push_back(static_cast<std::uint32_t>(settings.tileCells));
    // The builder's number must change whenever its output does, or meshes cut the old way would
    // still match.
    recipe.push_back(static_cast<std::uint32_t>(NavMeshTileBuilder::kRecipe));
    recipe.push_back(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    key.recipe = HashVector(recipe, 2);
    return key;
}

}  // namespace engine
