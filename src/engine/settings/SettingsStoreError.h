#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when a profile cannot be opened, read or written. The message always names the
// file, and the key when one is involved, so a player's bug report says what went wrong.
// `diskFull` marks a failure for want of space, which goes away once there is room.
class SettingsStoreError : public std::runtime_error {
public:
    explicit SettingsStoreError(const std::string& what, bool diskFull = false) : std::runtime_error(what), diskFull_(diskFull) {}

    bool diskFull() const { return diskFull_; }

private:
    bool diskFull_;
};

}  // namespace engine
