#pragma once

#include <string>

namespace engine {

// Hands a checked web address to whatever shows it: the desktop's browser in the window,
// a list in headless runs and tests. Only Platform calls it, after checking the address.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False, with the reason in `error`, when the address could not be handed on.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

}  // namespace engine
