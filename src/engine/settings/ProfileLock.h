#pragma once

#include <filesystem>

namespace engine {

// One copy of the game per profile. Two copies on one profile would each keep it in memory
// and write their own absolute values over the other's (cash earned in one lost to the
// other's next purchase), so the profile is held for as long as it is open: an exclusive
// lock on a file next to it (PROFILE.lock; SQLite's own locks on the profile are kept apart).
// The system releases it when the holder ends, however it ends, so it never goes stale.
class ProfileLock {
public:
    // Takes the lock on `profile` without waiting. Throws SettingsStoreError, naming the
    // profile, when another holds it or the lock file cannot be made.
    static ProfileLock Take(const std::filesystem::path& profile);
    // The lock file of a profile.
    static std::filesystem::path FileFor(const std::filesystem::path& profile);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
