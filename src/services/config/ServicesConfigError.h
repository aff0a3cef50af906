#pragma once

#include <stdexcept>
#include <string>

namespace services {

// A services setting that cannot be used: the message names the file (or the command
// line) and the key, and says what is wrong.
class ServicesConfigError : public std::runtime_error {
public:
    explicit ServicesConfigError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace services
