#include "engine/settings/ProfilePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/settings/SettingsStoreError.h"

namespace engine {
namespace {

// Only absolute values count: the XDG rules say a relative path must be ignored, and a
// relative HOME would put the profile wherever the game happened to be started.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// Some launchers start games with HOME stripped from the environment; the user database
// still knows where home is.
std::optional<std::filesystem::path> HomeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr || found->pw_dir == nullptr ||
        *found->pw_dir == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(found->pw_dir);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// The game's folder under an XDG base folder: $variable, else `underHome` in the home folder.
std::optional<std::filesystem::path> UserFolder(const char* variable, const std::filesystem::path& underHome) {
    if (auto base = AbsoluteFromEnv(variable)) {
        return *base / "sectorclear";
    }
    auto home = AbsoluteFromEnv("HOME");
    if (!home) {
        home = HomeFromPasswd();
    }
    if (!home) {
        return std::nullopt;
    }
    return *home / underHome / "sectorclear";
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    auto folder = UserFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    if (!folder) {
        throw SettingsStoreError(
            "cannot choose a folder for the player profile: XDG_DATA_HOME and HOME are unset or not "
            "absolute, and the user database has no home folder for this user");
    }
    return *folder;
}

std::filesystem::path DefaultProfilePath() { return DefaultDataDir() / "profile.db"; }

std::filesystem::path DefaultCacheDir() { return UserFolder("XDG_CACHE_HOME", ".cache").value_or(std::filesystem::path()); }

}  // namespace engine
