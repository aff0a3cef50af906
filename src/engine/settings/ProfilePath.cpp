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
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(found->pw_dir);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (auto dataHome = AbsoluteFromEnv("XDG_DATA_HOME")) {
        return *dataHome / "sectorclear";
    }
    auto home = AbsoluteFromEnv("HOME");
    if (!home) {
        home = HomeFromPasswd();
    }
    if (!home) {
        throw SettingsStoreError(
            "cannot choose a folder for the player profile: XDG_DATA_HOME and HOME are unset or not "
            "absolute, and the user database has no home folder for this user");
    }
    return *home / ".local" / "share" / "sectorclear";
}

std::filesystem::path DefaultProfilePath() {
    return DefaultDataDir() / "profile.db";
}

}  // namespace engine
