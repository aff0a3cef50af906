#pragma once

#include <cstddef>

namespace engine {

// One tile of Detour mesh data, owned: freed with it unless handed over to the mesh. An
// empty one holds nothing.
class NavMeshTileData {
public:
    NavMeshTileData() = default;
    ~NavMeshTileData();
    NavMeshTileData(NavMeshTileData&& other) noexcept;
    NavMeshTileData& operator=(NavMeshTileData&& other) noexcept;
    NavMeshTileData(const NavMeshTileData&) = delete;
    NavMeshTileData& operator=(const NavMeshTileData&) = delete;

    // Takes data allocated with Detour's allocator, as its builder returns it.
    static NavMeshTileData Adopt(unsigned char* data, int size);
    // A copy in Detour's allocator; empty when `size` is 0 or memory ran out.
    static NavMeshTileData Copy(const unsigned char* bytes, std::size_t size);

    bool empty() const { return data_ == nullptr; }
    const unsigned char* data() const { return data_; }
    unsigned char* data() { return data_; }
    int size() const { return size_; }
    // Gives the buffer up, for a mesh that frees it itself.
    unsigned char* Release();

    // Whether the data hangs together as a tile of this Detour version (header, layout
    // size, polygon and detail indices), so handing it to the mesh is safe. Data read back
    // from disk is checked with this first.
    bool Intact() const;
    // Its place in the tile grid; only meaningful when Intact().
    int tileX() const;
    int tileZ() const;

private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

}  // namespace engine
