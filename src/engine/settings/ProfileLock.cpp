#include "engine/settings/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/settings/SettingsStoreError.h"

namespace engine {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& profile, const std::string& why) {
    throw SettingsStoreError("profile store '" + profile.string() + "' " + why);
}

}  // namespace

std::filesystem::path ProfileLock::FileFor(const std::filesystem::path& profile) {
    std::filesystem::path file = profile;
    file += ".lock";
    return file;
}

ProfileLock ProfileLock::Take(const std::filesystem::path& profile) {
    const std::filesystem::path file = FileFor(profile);
    // Non-blocking, so that something other than a file planted under the name (a pipe)
    // cannot hold up the start.
    constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    const int openError = errno;
    // A lock file made earlier locks as well when only readable (a folder made read-only since).
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        Refuse(profile, "cannot be written (its lock file '" + file.string() + "' cannot be made: " + std::strerror(openError) +
                            "); it was left untouched");
    }
    ProfileLock lock(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        Refuse(profile, "cannot be used: its lock file '" + file.string() + "' is not a file; it was left untouched");
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        // A file system without such locks (some network and user-space ones) still plays.
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return lock;
        if (error == EWOULDBLOCK)
            Refuse(profile,
                   "is in use by another copy of the game: only one copy may play on a profile at a time; close the other "
                   "one first");
        Refuse(profile, "cannot be locked: " + std::string(std::strerror(error)) + "; it was left untouched");
    }
    return lock;
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Closing the file releases the lock.
ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
