/*
 * Saves a scene's built mesh tiles to one checksummed file and reads them back. The caller packs
 * tiles with Packed::Add and passes them to Store, which writes header and tiles to a temporary
 * file and renames it into place. Load runs the other way: ReadWhole fetches the bytes, the header
 * is checked against the format, key and checksum, and Unpack splits the rest into tiles. Both
 * find the file through FileFor, so the same scene name must be given to each.
 */
#include "engine/navigation/NavMeshCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {

// The file: a header, then each tile as its size (4 bytes) and its data padded to 4 bytes.
// Numbers are in this machine's byte order: the cache never leaves it.
constexpr char kMagic[8] = {'S', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// Load refuses any other number, so raise it whenever the layout below changes.
constexpr std::uint32_t kFormat = 1;
// 512 MiB. It is compared before the buffer is sized, so an oversized file costs no memory.
constexpr std::streamoff kLargestFile = std::streamoff{512} << 20;  // far past any level's mesh

struct FileHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t tiles;
    std::uint64_t geometry;
    std::uint64_t recipe;
    std::uint64_t packedSize;
    std::uint64_t checksum;
};
// 8 + 4 + 4 + 4 * 8 = 48: the struct has no gaps, so it can be copied to and from the file as raw
// bytes.
static_assert(sizeof(FileHeader) == 48);

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t Padded(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

// Closes the file it holds when it goes.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// Opened without waiting and read only when it is a regular file: a pipe or a device put
// under the name would hold up the start or never end.
bool ReadWhole(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& problem) {
    const FileHandle in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        if (errno != ENOENT) problem = "cannot read " + file.string() + ": " + std::strerror(errno);
        return false;  // no file: nothing stored yet
    }
    // Asks about the open descriptor, not the path, so type and size belong to the very file that
    // is read even if the name is replaced meanwhile.
    struct stat status {};
    if (::fstat(in.fd, &status) != 0) {
        problem = "cannot read " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = file.string() + " is not a regular file";
        return false;
    }
    if (status.st_size > kLargestFile) {
        problem = file.string() + " is too large to be a stored mesh";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats until
    // the buffer is full. Zero bytes before then means the file shrank after its size was taken.
    while (got < bytes.size()) {
        const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = "cannot read " + file.string() + (n < 0 ? std::string(": ") + std::strerror(errno) : ": it was cut short");
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Walks the tiles with `at` never above `size` when a subtraction is made, so `size - at` cannot
// wrap. A 5-byte tile moves `at` from 0 to 4, then to 12 with its padding. Each break leaves too
// few tiles or a wrong end position, which the check after the loop reports as damage; leftover
// bytes fail it too. A count of zero with no bytes gives an empty list, not nothing.
std::optional<std::vector<NavMeshTileData>> Unpack(const unsigned char* packed, std::size_t size, std::uint32_t count,
                                                   const std::filesystem::path& file, std::string& problem) {
    std::vector<NavMeshTileData> tiles;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t tileSize = 0;
        if (size - at < sizeof(tileSize)) break;
        std::memcpy(&tileSize, packed + at, sizeof(tileSize));
        at += sizeof(tileSize);
        if (tileSize == 0 || tileSize > size - at) break;
        NavMeshTileData tile = NavMeshTileData::Copy(packed + at, tileSize);
        // The size is known to be nonzero here, so an empty tile is reported as lack of memory,
        // not as damage.
        if (tile.empty()) {
            problem = "out of memory reading the stored mesh";
            return std::nullopt;
        }
        if (!tile.Intact()) break;
        tiles.push_back(std::move(tile));
        at += Padded(tileSize);
        if (at > size) break;
    }
    if (tiles.size() != count || at != size) {
        problem = file.string() + " is damaged";
        return std::nullopt;
    }
    return tiles;
}

}  // namespace

std::filesystem::path NavMeshCache::FileFor(std::string_view scene) const {
    std::string name;
    // The 64-byte limit keeps the file name short, while the hash still covers the full name.
    // "Level 1/a" becomes "Level_1_a", followed by a dash and 16 hex digits.
    for (const char c : scene.substr(0, 64)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name += plain ? c : '_';
    }
    if (name.empty()) name = "untitled";
    return folder_ / "navmesh" / fmt::format("{}-{:016x}.navmesh", name, HashBytes(scene.data(), scene.size()));
}

std::optional<std::vector<NavMeshTileData>> NavMeshCache::Load(std::string_view scene, const NavMeshCacheKey& key,
                                                               std::string& problem) const {
    problem.clear();
    if (!enabled()) return std::nullopt;
    const std::filesystem::path file = FileFor(scene);
    std::vector<unsigned char> bytes;
    if (!ReadWhole(file, bytes, problem)) return std::nullopt;
    FileHeader header;
    if (bytes.size() < sizeof(header)) {
        problem = file.string() + " is damaged";
        return std::nullopt;
    }
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.format != kFormat) {
        problem = file.string() + " is not a mesh this version stores";
        return std::nullopt;
    }
    // Leaves `problem` empty, since a changed level is an ordinary reason to rebuild. Testing the
    // key before the checksum also saves hashing a file that will not be used.
    if (header.geometry != key.geometry || header.recipe != key.recipe) return std::nullopt;  // out of date
    const unsigned char* packed = bytes.data() + sizeof(header);
    const std::size_t packedSize = bytes.size() - sizeof(header);
    // The checksum covers only what follows the header. The size is compared first, so a file of
    // the wrong length is not hashed.
    if (header.packedSize != packedSize || header.checksum != HashBytes(packed, packedSize)) {
        problem = file.string() + " is damaged";
        return std::nullopt;
    }
    return Unpack(packed, packedSize, header.tiles, file, problem);
}

void NavMeshCache::Packed::Add(const NavMeshTileData& tile) {
    // Unpack takes a size of zero for damage, so an empty tile must not be written.
    if (tile.empty()) return;
    const auto size = static_cast<std::uint32_t>(tile.size());
    const std::size_t at = bytes.size();
    // The new bytes are zeroed, so the padding, which the checksum includes, is the same each
    // time. A 10-byte tile adds 4 + 12 = 16 bytes.
    bytes.resize(at + sizeof(size) + Padded(size), 0);
    std::memcpy(bytes.data() + at, &size, sizeof(size));
    std::memcpy(bytes.data() + at + sizeof(size), tile.data(), size);
    ++tiles;
}

bool NavMeshCache::Store(std::string_view scene, const NavMeshCacheKey& key, const Packed& packed, std::string& problem) const {
    problem.clear();
    // With the cache off there is nothing to write, which counts as success.
    if (!enabled()) return true;
    const std::filesystem::path file = FileFor(scene);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        problem = "cannot create " + file.parent_path().string() + ": " + error.message();
        return false;
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.format = kFormat;
    header.geometry = key.geometry;
    header.recipe = key.recipe;
    header.tiles = packed.tiles;
    header.packedSize = packed.bytes.size();
    header.checksum = HashBytes(packed.bytes.data(), packed.bytes.size());
    // A name of its own per writer, so two games storing the same scene never mix their bytes.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    // The process id separates running games and the counter separates calls within one. Staying
    // in the target's folder lets the rename swap the file without copying it.
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(packed.bytes.data()), static_cast<std::streamsize>(packed.bytes.size()));
        // Closing flushes the last buffered bytes, so the test must come after it. Stream errors
        // persist, so this one test also covers a failed open or an earlier write.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            problem = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // The message is built before the cleanup, because remove overwrites `error`.
        problem = "cannot replace " + file.string() + ": " + error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
