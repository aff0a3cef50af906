#pragma once

#include <stdexcept>

namespace engine {

// Raised when a profile cannot be opened, read or written. The message always names the
// file, and the key when one is involved, so a player's bug report says what went wrong.
class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
