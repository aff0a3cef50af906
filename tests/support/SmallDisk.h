/*
 * Forwards SQLite's file calls to the system's VFS and keeps a size per path, so that growth past
 * a limit can be refused on demand. Open places a File wrapper in front of the real file handle,
 * and the io methods reach the real one and the shared counter through it. Writes and index
 * extensions ask Grow before they touch the real file, while truncation, deletion and unmapping
 * with the delete flag lower the count. The sizes and the capacity are shared by all connections
 * and guarded by one mutex.
 */
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <system_error>

namespace testing_support {

// A disk of a chosen size under SQLite, for tests of what a full disk does to the profile:
// while it lives it is SQLite's default VFS, a layer over the system's own that counts the
// bytes of every file SQLite opens through it (and of the log's index beside a database)
// and refuses to grow them past the capacity, as a full disk would: SQLITE_FULL for files,
// SQLITE_IOERR_SHMSIZE for the index. It starts with room to spare; Fill() leaves none.
// One at a time, and every connection made through it must close before it goes.
class SmallDisk {
public:
    SmallDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the system's path, time and other entries; only the ones set
        // below differ.
        vfs_ = *real_;
        // SQLite allocates szOsFile bytes per open file, so this must cover the wrapper and the
        // real handle that Open places right behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "small-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SmallDisk() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite's VFS list and pAppData hold the address of this object, so it can't be copied.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // No room left for anything to grow.
    void Fill() {
        std::lock_guard lock(mutex_);
        // The limit is a snapshot of what is used now. Files that shrink or vanish later give
        // their bytes back: filled at 12000, then a 2000-byte file deleted, leaves 2000 to grow
        // into.
        capacity_ = Used();
    }
    void MakeRoom(std::int64_t bytes) {
        std::lock_guard lock(mutex_);
        // Counts from the present use, not from the old capacity, so two calls with 4096 and no
        // writes between them leave 4096 free, not 8192.
        capacity_ = Used() + bytes;
    }
    std::int64_t used() const {
        std::lock_guard lock(mutex_);
        return Used();
    }

private:
    struct File {
        // Must stay first: SQLite hands back a sqlite3_file pointer, which Of casts to File.
        sqlite3_file base;
        sqlite3_file* real;
        SmallDisk* disk;
        std::string path;
    };

    static SmallDisk& Of(sqlite3_vfs* vfs) { return *static_cast<SmallDisk*>(vfs->pAppData); }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static const sqlite3_io_methods* Real(sqlite3_file* file) { return Of(file).real->pMethods; }

    // The caller must hold mutex_, which isn't recursive; the public used() takes the lock itself.
    std::int64_t Used() const {
        std::int64_t used = 0;
        for (const auto& [path, size] : sizes_) used += size;
        return used;
    }

    // Growing `path` to `size`: false when the disk has no room for it.
    bool Grow(const std::string& path, std::int64_t size) {
        std::lock_guard lock(mutex_);
        // A path not seen before starts at 0. The reference stays valid while Used() walks the
        // map.
        std::int64_t& now = sizes_[path];
        // Overwriting bytes within the known size succeeds even on a full disk.
        if (size <= now) return true;
        // Used() already includes the old size, so only the difference is added. With capacity
        // 10000, 8192 used and this file at 4096, growing to 5000 gives 9096 and passes; growing
        // to 8192 gives 12288 and is refused, with the count unchanged.
        if (Used() + (size - now) > capacity_) return false;
        now = size;
        return true;
    }
    void SetSize(const std::string& path, std::int64_t size) {
        std::lock_guard lock(mutex_);
        sizes_[path] = size;
    }
    void Forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        sizes_.erase(path);
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        SmallDisk& disk = Of(vfs);
        File& f = Of(file);
        // SQLite calls xClose after a failed open unless pMethods is null, and Close would then
        // destroy a path that was never constructed. It is set to the real table only once
        // everything else is ready.
        f.base.pMethods = nullptr;
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        // The real VFS gets its own struct, not the copy, whose pAppData now points to this
        // SmallDisk.
        const int rc = disk.real_->xOpen(disk.real_, name, f.real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (f.real->pMethods->iVersion < 3) {  // the system's own has every method
            f.real->pMethods->xClose(f.real);
            return SQLITE_CANTOPEN;
        }
        // SQLite supplies raw memory, so the string needs placement new here and an explicit
        // destructor call in Close.
        new (&f.path) std::string(name ? name : "");
        f.disk = &disk;
        sqlite3_int64 size = 0;
        f.real->pMethods->xFileSize(f.real, &size);
        {
            std::lock_guard lock(disk.mutex_);
            auto& known = disk.sizes_[f.path];
            // A file that already has content counts from the start, even beyond the capacity. The
            // larger value wins so that growth another connection has reserved in Grow but not yet
            // written isn't lost.
            known = std::max<std::int64_t>(known, size);
        }
        f.base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        SmallDisk& disk = Of(vfs);
        const int rc = disk.real_->xDelete(disk.real_, name, syncDir);
        // Only a successful delete frees the bytes; the name must match the one given to Open, as
        // that is the key.
        if (rc == SQLITE_OK) disk.Forget(name);
        return rc;
    }

    static int Close(sqlite3_file* file) {
        File& f = Of(file);
        const int rc = Real(file)->xClose(f.real);
        // SQLite releases the memory without running destructors. The size entry stays, since a
        // closed file still takes up disk space.
        f.path.~basic_string();
        return rc;
    }
    static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        return Real(file)->xRead(Of(file).real, out, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File& f = Of(file);
        // The end of the write is the size needed: 4096 bytes at offset 8192 need 12288. Asking
        // first means that a refused write leaves the real file untouched.
        if (!f.disk->Grow(f.path, offset + amount)) return SQLITE_FULL;
        return Real(file)->xWrite(f.real, data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File& f = Of(file);
        const int rc = Real(file)->xTruncate(f.real, size);
        sqlite3_int64 now = size;
        // Asks for the actual size, so a failed truncate doesn't free bytes that are still in use;
        // the requested size stands in if the query fails.
        Real(file)->xFileSize(f.real, &now);
        f.disk->SetSize(f.path, now);
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) { return Real(file)->xSync(Of(file).real, flags); }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->xFileSize(Of(file).real, size); }
    static int Lock(sqlite3_file* file, int level) { return Real(file)->xLock(Of(file).real, level); }
    static int Unlock(sqlite3_file* file, int level) { return Real(file)->xUnlock(Of(file).real, level); }
    static int CheckReservedLock(sqlite3_file* file, int* out) { return Real(file)->xCheckReservedLock(Of(file).real, out); }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        // A size hint would grow the file behind the count; it is only a hint.
        if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
        return Real(file)->xFileControl(Of(file).real, op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Real(file)->xSectorSize(Of(file).real); }
    static int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->xDeviceCharacteristics(Of(file).real); }
    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
        File& f = Of(file);
        // Regions are numbered from 0, so region 1 with a pageSize of 32768 needs 65536 bytes.
        // Without extend nothing may grow, and the call passes straight through. The index is
        // counted here because the system's VFS opens it itself, not through Open.
        if (extend && !f.disk->Grow(f.path + "-shm", std::int64_t{page + 1} * pageSize)) return SQLITE_IOERR_SHMSIZE;
        return Real(file)->xShmMap(f.real, page, pageSize, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->xShmLock(Of(file).real, offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->xShmBarrier(Of(file).real); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        File& f = Of(file);
        // The index isn't removed through Delete either, so its bytes are given back here.
        if (deleteFlag) f.disk->Forget(f.path + "-shm");
        return Real(file)->xShmUnmap(f.real, deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        return Real(file)->xFetch(Of(file).real, offset, amount, out);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* p) {
        return Real(file)->xUnfetch(Of(file).real, offset, p);
    }

    // The entries are positional and must follow the order of sqlite3_io_methods. Version 3
    // promises the shared-memory and fetch methods, which is why Open turns away a real file with
    // a lower version.
    static constexpr sqlite3_io_methods kMethods = {3,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    &ShmMap,
                                                    &ShmLock,
                                                    &ShmBarrier,
                                                    &ShmUnmap,
                                                    &Fetch,
                                                    &Unfetch};

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    mutable std::mutex mutex_;
    // Last known size in bytes by path; their sum is what the disk has in use.
    std::map<std::string, std::int64_t> sizes_;
    // 2^40 bytes, 1 TiB; the shift needs the 64-bit type, as it would overflow an int.
    std::int64_t capacity_ = std::int64_t{1} << 40;
};

}  // namespace testing_support
