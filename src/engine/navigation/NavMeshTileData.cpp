/*
 * Owns the buffer of one Detour tile and checks its bytes before a mesh reads them. Adopt takes
 * over a buffer, Copy allocates one with dtAlloc and passes it through Adopt, and Release hands
 * the pointer out so that the destructor has nothing left to free. Intact works from the outside
 * in: header, counts, total size, then the indices in the polygon and detail tables. tileX and
 * tileZ read the header in place, so non-null data must hold a full header.
 */
#include "engine/navigation/NavMeshTileData.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

namespace engine {

NavMeshTileData::~NavMeshTileData() { dtFree(data_); }

NavMeshTileData::NavMeshTileData(NavMeshTileData&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

// Frees the buffer held so far before taking the other's. Without the self check, a tile assigned
// to itself would free its buffer and then keep the dangling pointer.
NavMeshTileData& NavMeshTileData::operator=(NavMeshTileData&& other) noexcept {
    if (this != &other) {
        dtFree(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

NavMeshTileData NavMeshTileData::Adopt(unsigned char* data, int size) {
    NavMeshTileData tile;
    tile.data_ = data;
    tile.size_ = data ? size : 0;
    return tile;
}

NavMeshTileData NavMeshTileData::Copy(const unsigned char* bytes, std::size_t size) {
    // Detour counts tile bytes in an int, so a larger size is refused before the cast below could
    // change it.
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return {};
    std::memcpy(data, bytes, size);
    return Adopt(data, static_cast<int>(size));
}

unsigned char* NavMeshTileData::Release() {
    size_ = 0;
    return std::exchange(data_, nullptr);
}

namespace {

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 13 becomes 16, and 16 stays
// 16.
std::int64_t Aligned(std::int64_t bytes) { return (bytes + 3) & ~std::int64_t{3}; }

// The size Detour's mesh expects the data to have, laid out from the header's counts.
std::int64_t LayoutSize(const dtMeshHeader& h) {
    return Aligned(sizeof(dtMeshHeader)) + Aligned(std::int64_t{12} * h.vertCount) +
           Aligned(static_cast<std::int64_t>(sizeof(dtPoly)) * h.polyCount) +
           Aligned(static_cast<std::int64_t>(sizeof(dtLink)) * h.maxLinkCount) +
           Aligned(static_cast<std::int64_t>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
           Aligned(std::int64_t{12} * h.detailVertCount) + Aligned(std::int64_t{4} * h.detailTriCount) +
           Aligned(static_cast<std::int64_t>(sizeof(dtBVNode)) * h.bvNodeCount) +
           Aligned(static_cast<std::int64_t>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

bool PolygonsIntact(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* details) {
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int v = 0; v < p.vertCount; ++v) {
            if (p.verts[v] >= h.vertCount) return false;
            // Neighbours inside the tile are numbered from 1, with 0 for none, so with 5 polygons
            // the value 5 is still valid.
            if (!(p.neis[v] & DT_EXT_LINK) && p.neis[v] > h.polyCount) return false;
        }
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = details[i];
        // Summed in 64 bits, since a huge base read from damaged data could wrap round in 32 bits
        // and pass.
        if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
            std::int64_t{d.triBase} + d.triCount > h.detailTriCount) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool NavMeshTileData::Intact() const {
    if (!data_ || static_cast<std::size_t>(size_) < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data_, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.layer != 0) return false;
    // A negative count could cancel out another section in LayoutSize and still give the right
    // total, so it is ruled out first.
    for (const int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                            h.bvNodeCount, h.offMeshConCount}) {
        if (count < 0) return false;
    }
    // Off-mesh links are never built here, and every polygon has its detail mesh.
    if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.polyCount == 0) return false;
    if (LayoutSize(h) != size_) return false;
    // The polygon table follows the header and the vertices; the detail table follows the polygons
    // and their links. LayoutSize has already shown that both lie within the buffer.
    const std::size_t polysAt = Aligned(sizeof(dtMeshHeader)) + Aligned(std::int64_t{12} * h.vertCount);
    const std::size_t detailsAt = polysAt + Aligned(static_cast<std::int64_t>(sizeof(dtPoly)) * h.polyCount) +
                                  Aligned(static_cast<std::int64_t>(sizeof(dtLink)) * h.maxLinkCount);
    return PolygonsIntact(h, reinterpret_cast<const dtPoly*>(data_ + polysAt),
                          reinterpret_cast<const dtPolyDetail*>(data_ + detailsAt));
}

int NavMeshTileData::tileX() const { return data_ ? reinterpret_cast<const dtMeshHeader*>(data_)->x : 0; }

int NavMeshTileData::tileZ() const { return data_ ? reinterpret_cast<const dtMeshHeader*>(data_)->y : 0; }

}  // namespace engine
